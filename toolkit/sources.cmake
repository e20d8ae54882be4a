# The files of toolkit/, by library and folder, relative to this folder: a file belongs to the
# library whose list names it. A new file goes into its library's list, under its folder; the
# configure names any .cpp or .h under toolkit/ that no list (or two lists) name.

# Orlemby::core: everything of the toolkit that does not draw, collide or navigate; it links
# only Tallgrass::engine_core, and its files may include only window-free headers.
tallgrass_source_list(orlemby_core
  Orlemby.cpp
  Orlemby.h

  automaton/AEnumContext.h
  automaton/AEnumContextState.h

  enums/Axis.h
  enums/AxisExtensions.cpp
  enums/AxisExtensions.h
  enums/EnumNames.h

  extensions/CollectionExtensions.h
  extensions/SceneObjectExtensions.h
  extensions/TransformExtensions.cpp
  extensions/TransformExtensions.h

  interpolation/AnimationCurve.cpp
  interpolation/AnimationCurve.h
  interpolation/IPlayable.h
  interpolation/IUpdatable.h
  interpolation/Interpolator.h
  interpolation/Lerp.h
  interpolation/LoopMode.h
  interpolation/Player.cpp
  interpolation/Player.h
  interpolation/Tween.h

  interpolation/legacy/IInterpolable.h
  interpolation/legacy/Interpolable.h
  interpolation/legacy/InterpolableData.h
  interpolation/legacy/Interpolator.cpp
  interpolation/legacy/Interpolator.h

  level_management/ALevelGroup.cpp
  level_management/ALevelGroup.h
  level_management/BoxLinearPositioner.h
  level_management/IBox.h
  level_management/ILevelPositioner.h
  level_management/ILevelProvider.h
  level_management/LevelAssetLoader.cpp
  level_management/LevelAssetLoader.h
  level_management/LevelBuilder.cpp
  level_management/LevelBuilder.h
  level_management/LevelFactory.cpp
  level_management/LevelFactory.h
  level_management/LevelManagementUtility.cpp
  level_management/LevelManagementUtility.h
  level_management/LevelRule.cpp
  level_management/LevelRule.h
  level_management/LevelSection.cpp
  level_management/LevelSection.h
  level_management/LevelSectionBucket.cpp
  level_management/LevelSectionBucket.h
  level_management/LevelSectionRule.cpp
  level_management/LevelSectionRule.h
  level_management/LevelSectionRuleException.h
  level_management/LevelWrapperRule.cpp
  level_management/LevelWrapperRule.h
  level_management/LinearLevelPositioner.cpp
  level_management/LinearLevelPositioner.h
  level_management/RangedLevelGroup.cpp
  level_management/RangedLevelGroup.h
  level_management/SequentialLevelGroup.h
  level_management/World.cpp
  level_management/World.h

  miscellaneous/ASingleton.h
  miscellaneous/ArrayRandomizer.h
  miscellaneous/AutoDisable.h
  miscellaneous/AutoRotator.cpp
  miscellaneous/AutoRotator.h
  miscellaneous/CounterClockwiseComparer.cpp
  miscellaneous/CounterClockwiseComparer.h
  miscellaneous/DistanceRotator.cpp
  miscellaneous/DistanceRotator.h
  miscellaneous/Follow.cpp
  miscellaneous/Follow.h
  miscellaneous/IInitializable.h
  miscellaneous/Initializater.cpp
  miscellaneous/Initializater.h
  miscellaneous/Polyline.cpp
  miscellaneous/Polyline.h
  miscellaneous/PolylineProjection.h
  miscellaneous/ReadOnlyAttribute.h

  pools/AComponentPoolSO.h
  pools/ComponentPool.h
  pools/FifoRing.h
  pools/IObjectPool.h
  pools/ObjectPool.h
  pools/PoolItems.h
  pools/PoolSlabs.h

  pushdown_automaton/Automaton.cpp
  pushdown_automaton/Automaton.h
  pushdown_automaton/AutomatonBuilder.h
  pushdown_automaton/DropOutStack.h
  pushdown_automaton/IState.h
  pushdown_automaton/IStateStack.h
  pushdown_automaton/ITransition.h
  pushdown_automaton/ITransitionTable.h
  pushdown_automaton/Stacks.cpp
  pushdown_automaton/Transition.h
  pushdown_automaton/TransitionCollection.h
  pushdown_automaton/TransitionTable.h
  pushdown_automaton/UnlimitedStack.h

  shake/Shaker.cpp
  shake/Shaker.h
  shake/ShakerPreset.h

  utilities/BoundedBinaryInputArchive.h
  utilities/ComponentUtility.h
  utilities/Ease.h
  utilities/EasingUtility.cpp
  utilities/EasingUtility.h
  utilities/MathUtility.cpp
  utilities/MathUtility.h
  utilities/SerializationUtility.cpp
  utilities/SerializationUtility.h
)

# Orlemby::toolkit: what uses the camera, UI, physics or navigation.
tallgrass_source_list(orlemby_toolkit
  controls/ATouchFilter.cpp
  controls/ATouchFilter.h
  controls/ATouchListener.cpp
  controls/ATouchListener.h
  controls/ITouchEventPublisher.h
  controls/SimpleCharacterController.cpp
  controls/SimpleCharacterController.h
  controls/SimpleCharacterControllerInput.cpp
  controls/SimpleCharacterControllerInput.h
  controls/SwerveFilter.cpp
  controls/SwerveFilter.h
  controls/TouchEventChannels.h
  controls/TouchManager.cpp
  controls/TouchManager.h
  controls/TouchPhase.h

  debug_utilities/DebugLabel.cpp
  debug_utilities/DebugLabel.h
  debug_utilities/FpsDisplay.cpp
  debug_utilities/FpsDisplay.h
  debug_utilities/LabelGUI.cpp
  debug_utilities/LabelGUI.h
  debug_utilities/MoreGizmos.cpp
  debug_utilities/MoreGizmos.h

  experimental/AgentMovementController.cpp
  experimental/AgentMovementController.h
  experimental/PlanarConstraint.cpp
  experimental/PlanarConstraint.h
  experimental/PlanarMovementController.cpp
  experimental/PlanarMovementController.h
  experimental/PrototypeManager.h

  extensions/CameraExtensions.cpp
  extensions/CameraExtensions.h
  extensions/RigidbodyExtensions.cpp
  extensions/RigidbodyExtensions.h

  miscellaneous/Motor.cpp
  miscellaneous/Motor.h

  ui/ImageFaderUI.cpp
  ui/ImageFaderUI.h
  ui/WindowUI.cpp
  ui/WindowUI.h
)
