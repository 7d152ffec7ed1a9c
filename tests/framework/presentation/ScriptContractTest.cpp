// The script contract of the presentation's exports: the game units and their pool, the follow camera
// and its presets, the camera shows, pinch zoom and the small camera behaviours, the audio manager with
// its players and helper, each member in the shape the scripts use it in, checked against the
// registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kStatic = MemberKind::StaticMethod;
constexpr MemberKind kRead = MemberKind::ReadOnlyProperty;
constexpr MemberKind kWrite = MemberKind::WritableProperty;
constexpr MemberKind kStaticRead = MemberKind::ReadOnlyStaticProperty;
constexpr MemberKind kStaticWrite = MemberKind::WritableStaticProperty;
constexpr MemberKind kNew = MemberKind::Constructor;
constexpr MemberKind kEnum = MemberKind::EnumValue;

constexpr test::ScriptMember kUnitContract[] = {
    {"GameUnitBase", "m_transform", kRead},
    {"GameUnitBase", "InitResource", kMethod},
    {"GameUnitBase", "Destroy", kMethod},
    {"GameUnitBase", "Free", kMethod},
    {"MonsterModelPos", "InitResource", kMethod},
    {"MonsterModelPos", "m_transform", kRead},
    {"buff", "InitResource", kMethod},
    {"GameUnitBaseInfo", "New", kNew},
    {"GameUnitBasePool_MonsterModelPos", "New", kNew},
    {"GameUnitBasePool_MonsterModelPos", "m_poolObject", kRead},
    {"GameUnitBasePool_MonsterModelPos", "Spawn", kMethod},
    {"GameUnitBasePool_MonsterModelPos", "Free", kMethod},
    {"GameUnitBasePool_MonsterModelPos", "Clear", kMethod},
};

constexpr test::ScriptMember kPresentationContract[] = {
    {"CameraDistance", "Near", kEnum},
    {"CameraDistance", "Far", kEnum},
    {"CameraDistance", "Close", kEnum},
    {"CameraFollow", "SetTag", kMethod},
    {"CameraFollow", "SetDir", kMethod},
    {"CameraFollow", "SetLength", kMethod},
    {"CameraFollow", "SwitchConfig", kMethod},
    {"CameraFollow", "ResetOff", kMethod},
    {"CameraFollow", "ZoomCamera", kMethod},
    {"CameraFollow", "SetTargetParam", kMethod},
    {"CameraFollow", "OffestCamera", kMethod},
    {"CameraFollow", "ResetOffestCamera", kMethod},
    {"CameraFollow", "DuoSheMoveCamera", kMethod},
    {"CameraFollow", "ResetDuoSheCamera", kMethod},
    {"CameraFollow", "FowardMoveCamera", kMethod},
    {"CameraFollow", "ResetFowardCamera", kMethod},
    {"CameraFollow", "MoveCamera", kMethod},
    {"CameraFollow", "ResetMoveCamera", kMethod},
    {"CameraFollow", "ShakeStart", kMethod},
    {"CameraFollow", "GetCameraZoomState", kMethod},
    {"CameraFollow", "enabled", kWrite},
    {"CameraFollow.CameraConfig", "New", kNew},
    {"CameraFollow.CameraConfig", "distance", kWrite},
    {"CameraFollow.CameraConfig", "lookAtHeight", kWrite},

    {"CameraBulletTime", "StartPlayBulletTimeShow", kMethod},
    {"CameraBulletTime", "CameraBulletTimeShow", kMethod},
    {"CameraBulletTime", "cameraMoveDuration", kWrite},
    {"CameraBulletTime", "showDuration", kWrite},
    {"CameraBulletTime", "backDuration", kWrite},
    {"CameraBulletTime", "degree", kWrite},
    {"CameraBulletTime", "fov", kWrite},
    {"CameraBulletTime", "timeScale", kWrite},
    {"CameraBulletTime", "deHeight", kWrite},
    {"CameraBulletTime", "target1", kWrite},
    {"CameraBulletTime", "target2", kWrite},
    {"CameraMove", "SetCameraMove", kMethod},
    {"CameraMove", "fieldOfView", kWrite},
    {"CameraMove", "scaleFactor", kWrite},
    {"CameraMove", "maxFieldOfView", kWrite},
    {"CameraMove", "minFieldOfView", kWrite},
    {"CameraMove", "touchViewSuccesss", kWrite},

    {"SC_shakeCamera", "shakeCamera", kStatic},
    {"SC_shakeCamera", "isshakeCamera", kStaticWrite},
    {"SC_shakeCamera", "shakeINT", kStaticWrite},
    {"SC_shakeCamera", "shakeTime", kWrite},
    {"SC_shakeCamera", "fps", kWrite},
    {"SC_shakeCamera", "frameTime", kWrite},
    {"SC_shakeCamera", "shakeDelta", kWrite},
    {"SC_shakeCamera", "cam", kWrite},
    {"shakecameraControl", "StartTime", kWrite},
    {"shakecameraControl", "shaketime", kWrite},
    {"shakecameraControl", "shakeInt", kWrite},
    {"shakecameraControl", "end", kWrite},
    {"y_shake", "startTime", kWrite},
    {"y_shake", "directionStrength", kWrite},
    {"y_shake", "Speed", kWrite},
    {"y_shake", "curve", kWrite},
    {"CameraLocationTracker", "RuntimeCamTag", kWrite},
    {"CameraLocationTracker", "DebugReport", kWrite},
    {"CameraLocationTracker", "cameraLoc", kStaticRead},
    {"CameraLocationTracker", "cameraTransform", kStaticRead},
    {"CameraLocationTracker", "frameCount", kStaticRead},
    {"CameraLocationTracker", "Aspect", kStaticRead},
    {"CameraLocationTracker", "FOV", kStaticRead},
    {"CameraLocationTracker", "CameraToTrack", kStaticRead},
    {"AspectRatioFix", "initialAspect", kWrite},
    {"MatchOrientation", "TrackInEditor", kWrite},
    {"MatchOrientation", "ReferenceObj", kWrite},
    {"MatchOrientation", "oldPos", kWrite},
    {"MatchOrientation", "pos", kWrite},
    {"MirrorMainCamera", "Lighting", kStaticWrite},
    {"FaceCamera", "DebugReport", kWrite},
    {"BallCamera", "ball", kWrite},
    {"ChangeTimeScale", "CancelChangeTimeScale", kMethod},
    {"ChangeTimeScale", "CancelAllChangeTimeScale", kStatic},
    {"ChangeTimeScale", "changeTimeScaleList", kStaticRead},
    {"ChangeTimeScale", "scale", kWrite},
    {"ChangeTimeScale", "time", kWrite},
    {"ChangeTimeScale", "delayTime", kWrite},
    {"ChangeTimeScale", "timer", kRead},
    {"ChangeTimeScale", "startTime", kRead},
    {"ChangeTimeScale", "isStart", kRead},
    {"ChangeTimeScale", "isEnd", kRead},
    {"CameraRenderTexture", "SetTargetTexture", kMethod},
    {"CameraRenderTexture", "cam", kWrite},
    {"ViewPanOffset", "enabled", kWrite},
};

constexpr test::ScriptMember kAudioContract[] = {
    {"GameCommon.AudioPlay.AudioManager", "Instance", kStaticRead},
    {"GameCommon.AudioPlay.AudioManager", "PlayMusic", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "PlaySFX", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "StopMusic", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "StopSFX", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "ClearMusic", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "ClearSFX", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "Clear", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "SetMusicVolume", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "SetSFXVolume", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "SetIsPlayerMusic", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "SetIsPlayerSFX", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "SetListenerPos", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "ClearListener", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "Pause", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "CreatePlayer", kMethod},
    {"GameCommon.AudioPlay.AudioManager", "m_listener", kRead},
    {"GameCommon.AudioPlay.AudioManager", "m_data", kRead},
    {"GameCommon.AudioPlay.AudioManager", "m_sfx", kRead},
    {"GameCommon.AudioPlay.AudioManager", "m_playMusicName", kRead},
    {"GameCommon.AudioPlay.AudioManager", "m_musicVolume", kWrite},
    {"GameCommon.AudioPlay.AudioManager", "m_sfxVolume", kWrite},
    {"GameCommon.AudioPlay.AudioManager", "m_isPlayMusic", kWrite},
    {"GameCommon.AudioPlay.AudioManager", "m_isPlaySFX", kWrite},
    {"GameCommon.AudioPlay.MusicUnitBase", "InitResource", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "LoadAudio", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "SetClip", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "setClip", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "Play", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "Pause", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "SetVolume", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "SetDis", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "RollMode", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "Destroy", kMethod},
    {"GameCommon.AudioPlay.MusicUnitBase", "m_creater", kRead},
    {"GameCommon.AudioPlay.MusicUnitBase", "m_source", kRead},
    {"GameCommon.AudioPlay.MusicUnitBase", "m_isPlay", kWrite},
    {"GameCommon.AudioPlay.AudioPlayer", "LoadAudio", kMethod},
    {"GameCommon.AudioPlay.SFXPlayer", "SetDis", kMethod},
    {"GameCommon.AudioPlay.SFXPlayer", "RollMode", kMethod},
    {"GameCommon.AudioPlay.SoundClipCreater", "m_clip", kRead},
    {"GameCommon.AudioPlay.SoundClipCreater", "m_music", kRead},
    {"GameCommon.AudioPlay.SoundClipCreater", "m_resourceName", kWrite},
    {"GameCommon.AudioPlay.SoundClipCreater", "NoUsed", kMethod},
    {"AudioPlayHelper", "g_audioName", kStaticWrite},
    {"AudioPlayHelper", "PlayAudio", kStatic},
    {"AudioPlayHelper", "PlayMusic", kStatic},
    {"AudioPlayHelper", "PlaySFX", kStatic},
    {"AudioPlayHelper", "StopMusic", kStatic},
    {"AudioPlayHelper", "ClearMusic", kStatic},
    {"AudioPlayHelper", "Clear", kStatic},
    {"AudioPlayHelper", "ClearSfx", kStatic},
    {"AudioPlayHelper", "SetMusicVol", kStatic},
    {"AudioPlayHelper", "SetSFXVol", kStatic},
    {"AudioPlayHelper", "SetIsPlayMusic", kStatic},
    {"AudioPlayHelper", "SetIsPlaySFX", kStatic},
    {"SceneObjectSFXPlayer", "m_audioName", kWrite},
    {"SceneObjectSFXPlayer", "m_startTime", kWrite},
    {"SceneObjectSFXPlayer", "m_loopTime", kWrite},
    {"SceneObjectSFXPlayer", "PlaySFX", kMethod},
    {"ButtonSpecialAudio", "btnClip", kWrite},
    {"AudioMusicPlayer", "m_index", kWrite},
    {"AudioSource", "clip", kWrite},
    {"AudioSource", "volume", kWrite},
    {"AudioSource", "loop", kWrite},
    {"AudioSource", "minDistance", kWrite},
    {"AudioSource", "maxDistance", kWrite},
    {"AudioSource", "isPlaying", kRead},
    {"AudioSource", "time", kRead},
    {"AudioSource", "Play", kMethod},
    {"AudioSource", "Pause", kMethod},
    {"AudioSource", "Stop", kMethod},
    {"AudioClip", "length", kRead},
    {"AudioClip", "loadState", kRead},
};

constexpr test::ScriptMember kCharacterContract[] = {
    {"AnimationEvent", "New", kNew},
    {"AnimationEvent", "functionName", kWrite},
    {"AnimationEvent", "stringParameter", kWrite},
    {"AnimationEvent", "floatParameter", kWrite},
    {"AnimationEvent", "intParameter", kWrite},
    {"AnimationEvent", "time", kWrite},
    {"CharacterViewBase", "SetLuaScriptName", kMethod},
    {"CharacterViewBase", "SetOnEvent", kMethod},
    {"CharacterViewBase", "SetID", kMethod},
    {"CharacterViewBase", "OnEvent", kMethod},
    {"CharacterViewBase", "Module", kWrite},
    {"CharacterViewBase", "SetLuaModuleName", kMethod},
    {"CharacterViewBase", "SetLuaModule", kMethod},
    {"CharacterMeshControl", "OnEvent", kMethod},
    {"CharacterMeshControl", "SetLuaModule", kMethod},
    {"WeaponViewBase", "SetLuaModuleName", kMethod},
    {"WeaponMeshControl", "SetLuaModuleName", kMethod},
    {"CharacterBones", "Bones", kRead},
    {"CharacterEvent", "SetOnEvent", kMethod},
    {"CharacterEvent", "OnEvent", kMethod},
    {"luaAnimationEvent", "New", kNew},
    {"luaAnimationEvent", "Invoke", kMethod},
    {"LuaAnimationEvent", "New", kNew},
    {"CharacterMeshControl.luaDelegateObj", "New", kNew},
    {"CharacterMeshControl.luaDelegateString", "Invoke", kMethod},
    {"WeaponMeshControl.luaDelegateObj", "New", kNew},
    {"WeaponViewBase.luaDelegateObj", "Invoke", kMethod},
};

constexpr test::ScriptMember kMeshContract[] = {
    {"SkinnedMeshController.SkinnedMeshController", "Instance", kStaticRead},
    {"SkinnedMeshController.SkinnedMeshController", "packingAlgorithm", kWrite},
    {"SkinnedMeshController.SkinnedMeshController", "texturePackerForcePowerOfTwo", kWrite},
    {"SkinnedMeshController.SkinnedMeshController", "considerNonTextureProperties", kWrite},
    {"SkinnedMeshController.SkinnedMeshController", "mUseTimer", kWrite},
    {"SkinnedMeshController.SkinnedMeshController", "mTypeList", kWrite},
    {"SkinnedMeshController.SkinnedMeshController", "m_CombinedMeshGroups", kRead},
    {"SkinnedMeshController.SkinnedMeshController", "AddSkinMesh", kMethod},
    {"SkinnedMeshController.SkinnedMeshController", "RemoveSkinMesh", kMethod},
    {"SkinnedMeshController.SkinnedMeshController", "AddSkinRender", kMethod},
    {"SkinnedMeshController.SkinnedMeshController", "ShowMeshSkin", kMethod},
    {"SkinnedMeshController.SkinnedMeshController", "RemoveMeshSkin", kMethod},
    {"SkinnedMeshController.SkinnedMeshController", "Clear", kMethod},
    {"SkinnedMeshController.SkinnedMeshController", "Show", kMethod},
    {"SkinnedMeshController.SkinnedMeshController.CombinedMeshGroup", "objName", kWrite},
    {"SkinnedMeshController.SkinnedMeshController.CombinedMeshGroup", "meshCombiner", kRead},
    {"MonsterManager", "Instance", kStaticRead},
    {"MonsterManager", "AddMonsterObj", kMethod},
    {"MonsterManager", "AddSkinRender", kMethod},
    {"SceneColorInstance", "instance", kStaticRead},
    {"SceneColorInstance", "GetInstance", kStatic},
    {"SceneColorInstance", "ClearColorDic", kMethod},
    {"SceneColorInstance", "m_baseColor", kWrite},
    {"SceneColorInstance", "m_MainCharacterColor", kWrite},
    {"SceneColorInstance", "m_Tempcolor", kWrite},
    {"CombinedMesh", "vertexCount", kRead},
    {"CombinedMesh", "CombinedMeshContains", kMethod},
    {"SkinnedMeshRenderer", "sharedMesh", kWrite},
    {"SkinnedMeshRenderer", "sharedMaterial", kWrite},
    {"Light", "shadowBias", kWrite},
    {"LightingControl", "AdvancedFog", kWrite},
    {"LightingControl", "mainSceneLight", kWrite},
    {"LightingControl", "modifiedMaterials", kWrite},
    {"LightingControl", "SkyBoxMap", kWrite},
    {"LightingControl", "SkyboxMat", kWrite},
    {"LightingControl", "EnableShadows", kStaticWrite},
    {"LightingControl", "EnableAdvancedAmbient", kStaticWrite},
    {"LightingControl", "EnableAdvancedFog", kStaticWrite},
};

class PresentationScriptContractTest : public test::ProcessResetTest {};

TEST_F(PresentationScriptContractTest, TheCombinedMeshesHaveTheirScriptShapes) {
  test::ExpectScriptContract(kMeshContract);
}

TEST_F(PresentationScriptContractTest, TheCharactersHaveTheirScriptShapes) {
  test::ExpectScriptContract(kCharacterContract);
}

TEST_F(PresentationScriptContractTest, TheGameUnitsHaveTheirScriptShapes) { test::ExpectScriptContract(kUnitContract); }

TEST_F(PresentationScriptContractTest, TheAudioExportsHaveTheirScriptShapes) {
  test::ExpectScriptContract(kAudioContract);
}

TEST_F(PresentationScriptContractTest, ThePresentationExportsHaveTheirScriptShapes) {
  test::ExpectScriptContract(kPresentationContract);
}

}  // namespace
