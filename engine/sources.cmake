# The files of engine/, by library and folder, relative to this folder: a file belongs to the
# library whose list names it. A new file goes into its library's list, under its folder; the
# configure names any .cpp or .h under engine/ that no list (or two lists) name. A header whose
# opening says "// Internal to" is listed with its library but not installed.

# Tallgrass::engine_core: the scene, the frame loop and everything else that needs no window,
# GL, physics or navigation library (scene objects, components, runtime, routines, events,
# refs, time, random, log, math, the input state and scripted input, the data folder, prefs
# and analytics, and the gizmo recorder). Its files may include only window-free headers.
tallgrass_source_list(tallgrass_engine_core
  core/Component.cpp
  core/Component.h
  core/Context.cpp
  core/Context.h
  core/Event.cpp
  core/Event.h
  core/Fields.cpp
  core/Fields.h
  core/InputState.cpp
  core/InputState.h
  core/Log.cpp
  core/Log.h
  core/Object.h
  core/PointerList.h
  core/Random.cpp
  core/Random.h
  core/RandomStream.h
  core/Ref.h
  core/Routine.cpp
  core/Routine.h
  core/RoutineScheduler.h
  core/Runtime.cpp
  core/Runtime.h
  core/Scene.cpp
  core/Scene.h
  core/SceneObject.cpp
  core/SceneObject.h
  core/StructureStamp.h
  core/Time.cpp
  core/Time.h
  core/Transform.cpp
  core/Transform.h
  core/TypeSlot.h

  input/Input.cpp
  input/Input.h

  math/Math.h
  math/Noise.cpp
  math/Rotation.cpp
  math/Scalar.cpp
  math/SmoothDampSpring.h
  math/Types.h
  math/Vector.cpp

  platform/Analytics.cpp
  platform/Analytics.h
  platform/Application.cpp
  platform/Application.h
  platform/AssetFolder.cpp
  platform/AssetFolder.h
  platform/FramePacer.cpp
  platform/FramePacer.h
  platform/GlDialect.cpp
  platform/JsonReader.cpp
  platform/JsonReader.h
  platform/Platform.h
  platform/Prefs.cpp
  platform/Prefs.h
  platform/RegularFile.cpp
  platform/RegularFile.h

  render/Gizmos.cpp
  render/Gizmos.h
)

# Tallgrass::engine: the window, GL, audio, physics, navigation, the render pipeline and the UI.
# SdlInput, Window and Screenshot sit in the core's folders but need SDL, GL or stb.
tallgrass_source_list(tallgrass_engine
  audio/Audio.cpp
  audio/Audio.h
  audio/AudioBackend.h
  audio/Mixer.cpp
  audio/Mixer.h
  audio/SdlAudio.cpp
  audio/SdlAudio.h
  audio/SilentAudio.cpp
  audio/SilentAudio.h
  audio/SoundClip.cpp
  audio/SoundClip.h
  audio/Synth.cpp
  audio/Synth.h

  input/SdlInput.cpp
  input/SdlInput.h

  navigation/NavAgent.cpp
  navigation/NavAgent.h
  navigation/NavMesh.h
  navigation/NavMeshSurface.cpp
  navigation/NavMeshSurface.h
  navigation/NavMeshWorld.cpp
  navigation/NavMeshWorld.h

  physics/BodyBuilding.cpp
  physics/BulletWorld.h
  physics/Collider.cpp
  physics/Collider.h
  physics/Collision.h
  physics/ContactReporting.cpp
  physics/MaterialCombining.cpp
  physics/PhysicsMaterial.cpp
  physics/PhysicsMaterial.h
  physics/PhysicsQueries.cpp
  physics/PhysicsWorld.cpp
  physics/PhysicsWorld.h
  physics/Plane.h
  physics/RigidBody.cpp
  physics/RigidBody.h
  physics/RigidBody2D.cpp
  physics/RigidBody2D.h

  pipeline/RenderPipeline.cpp
  pipeline/RenderPipeline.h

  platform/Screenshot.cpp
  platform/Screenshot.h
  platform/Window.cpp
  platform/Window.h

  render/Animator.cpp
  render/Animator.h
  render/Camera.cpp
  render/Camera.h
  render/GlDevice.cpp
  render/GlDevice.h
  render/Graphics.cpp
  render/Graphics.h
  render/GraphicsDevice.cpp
  render/GraphicsDevice.h
  render/Material.cpp
  render/Material.h
  render/Mesh.cpp
  render/Mesh.h
  render/MeshFilter.h
  render/MeshRenderer.cpp
  render/MeshRenderer.h
  render/ParticleEffect.cpp
  render/ParticleEffect.h
  render/Primitives.cpp
  render/Primitives.h
  render/PropertyBlock.h
  render/Readback.cpp
  render/Readback.h
  render/RenderSystem.cpp
  render/RenderSystem.h
  render/Renderer.cpp
  render/Renderer.h
  render/Resources.cpp
  render/Resources.h
  render/Screen.cpp
  render/Screen.h
  render/ScreenCapture.cpp
  render/ScreenCapture.h
  render/Shader.cpp
  render/Shader.h
  render/SoftwareDevice.cpp
  render/SoftwareDevice.h
  render/SoftwareShading.h
  render/Texture.cpp
  render/Texture.h
  render/TrailRenderer.cpp
  render/TrailRenderer.h

  ui/Button.cpp
  ui/Button.h
  ui/Canvas.cpp
  ui/Canvas.h
  ui/EventSystem.cpp
  ui/EventSystem.h
  ui/Font.cpp
  ui/Font.h
  ui/Graphic.cpp
  ui/Graphic.h
  ui/Gui.cpp
  ui/Gui.h
  ui/ImGuiPass.cpp
  ui/ImGuiPass.h
  ui/Image.h
  ui/RectTransform.cpp
  ui/RectTransform.h
  ui/Text.h
  ui/TextAnchor.h
  ui/UiSystem.cpp
  ui/UiSystem.h
)

# One platform's implementation of platform/Platform.h (in Tallgrass::engine_core) and the GL
# header that only Tallgrass::engine includes, found by its bare name and never installed: the
# browser's under Emscripten, the desktop's otherwise.
tallgrass_source_list(tallgrass_engine_core_desktop
  platform/desktop/DesktopPlatform.cpp
)
tallgrass_source_list(tallgrass_engine_desktop
  platform/desktop/GlApi.h
)
tallgrass_source_list(tallgrass_engine_core_web
  platform/web/WebPlatform.cpp
)
tallgrass_source_list(tallgrass_engine_web
  platform/web/GlApi.h
)
# Included before every file of the browser build (cmake/TallgrassWebBuild.cmake), with the
# stand-in headers beside it: in no library.
tallgrass_source_list(tallgrass_web_compat
  platform/web/compat/WebCompat.h
  platform/web/compat/coroutine
)
