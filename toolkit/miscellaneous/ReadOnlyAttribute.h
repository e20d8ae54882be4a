#pragma once
// Marks an authored field that the authoring tools may show read-only. It has no effect at run
// time: declare one beside the field it describes.
//
//     int _spawned = 0;
//     [[no_unique_address]] ReadOnlyAttribute _spawnedIsReadOnly;

struct ReadOnlyAttribute final {};
