# The files of app/, by target and folder, relative to this folder. A new file goes into its
# target's list, under its folder; the configure names any .cpp or .h under app/ that no list
# (or two lists) name.

# Tallgrass::app: the scene builders, the demos and the runs of the executable, in a library
# so that tests and benchmarks load the same scenes.
tallgrass_source_list(tallgrass_app
  App.h
  Autoplay.cpp
  Autoplay.h
  BalanceTable.cpp
  BalanceTable.h
  CommandLine.cpp
  Demos.cpp
  FlagValues.cpp
  FlagValues.h
  HeadlessSession.cpp
  HeadlessSession.h
  Icon.cpp
  Icon.h
  MatchSupervisor.cpp
  MatchSupervisor.h
  Monkey.cpp
  Monkey.h
  Recording.cpp
  Recording.h
  Replay.cpp
  Replay.h
  Run.cpp
  SceneButtons.cpp
  SceneButtons.h
  Scenes.cpp
  ShownScreen.cpp
  ShownScreen.h
  Sweep.cpp
  Sweep.h
  SweepChart.cpp
  SweepMatch.cpp
  SweepPlan.cpp
  SweepPlan.h
  SweepReport.cpp
  SweepReport.h
  SweepWorkers.cpp
  Windowed.cpp

  demos/DemoCaption.cpp
  demos/DemoCaption.h
  demos/DragDemo.cpp
  demos/DragDemo.h
  demos/GrassDemo.cpp
  demos/GrassDemo.h
  demos/LevelsDemo.cpp
  demos/LevelsDemo.h
  demos/RenderDemo.cpp
  demos/RenderDemo.h
  demos/SteerDemo.cpp
  demos/SteerDemo.h
  demos/ToolkitDemo.cpp
  demos/ToolkitDemo.h

  scenes/ActorBuilder.cpp
  scenes/ActorBuilder.h
  scenes/GameScene.cpp
  scenes/GameScene.h
  scenes/HudBuilder.cpp
  scenes/HudBuilder.h
  scenes/MapBuilder.cpp
  scenes/MapBuilder.h
  scenes/PresentationBuilder.cpp
  scenes/PresentationBuilder.h
  scenes/Sandbox.cpp
  scenes/Sandbox.h
  scenes/SceneParts.cpp
  scenes/SceneParts.h
  scenes/WindowsBuilder.cpp
  scenes/WindowsBuilder.h
)

# The programs, one source each: the game's main and the tools (their targets are in
# CMakeLists.txt).
tallgrass_source_list(tallgrass_programs
  main.cpp

  tools/Balance.cpp
  tools/EasingSheet.cpp
  tools/EasingSineCheck.cpp
  tools/IconSet.cpp
)
