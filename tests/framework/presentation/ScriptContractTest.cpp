// The script contract of the presentation's exports: the game units and their pool, the follow camera
// and its presets, the camera shows, pinch zoom and the small camera behaviours, each member in the
// shape the scripts use it in, checked against the registered binding.
#include <gtest/gtest.h>

#include "support/ProcessReset.h"
#include "support/ScriptContract.h"

namespace {

using test::MemberKind;
// A row fixes how a script reaches a member as well as its name, so these short names tell apart
// instance from static and readable from writable. In ChangeTimeScale, for example, time is kWrite
// while timer is kRead, and CancelChangeTimeScale is a kMethod while CancelAllChangeTimeScale is a
// kStatic. Picking the wrong one of a pair changes what the test demands.
constexpr MemberKind kMethod = MemberKind::Method;
constexpr MemberKind kStatic = MemberKind::StaticMethod;
constexpr MemberKind kRead = MemberKind::ReadOnlyProperty;
// Separate from kRead because scripts assign to these members: a row moved from here to kRead
// would no longer state that the assignment is part of the contract.
constexpr MemberKind kWrite = MemberKind::WritableProperty;
constexpr MemberKind kStaticRead = MemberKind::ReadOnlyStaticProperty;
constexpr MemberKind kStaticWrite = MemberKind::WritableStaticProperty;
// Paired with the member name New in the tables below. Scripts call the type itself, as in
// GameUnitBasePool_MonsterModelPos('boss').
constexpr MemberKind kNew = MemberKind::Constructor;
constexpr MemberKind kEnum = MemberKind::EnumValue;

// Each row is type, member, kind, and speaks for the one type it names. That is why InitResource
// stands under GameUnitBase, MonsterModelPos and buff, and m_transform under the first two. The
// MonsterModelPos and pool rows cover calls that the Lua tests of the units make for real:
// InitResource, Spawn, Free and a read of m_poolObject.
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

// Type and member names are plain strings that scripts depend on, so their spelling is part of the
// contract: OffestCamera, FowardMoveCamera and touchViewSuccesss have to stay as written here and
// in the scripts. A nested type is named with a dot, as in CameraFollow.CameraConfig. One type may
// mix kinds: SC_shakeCamera has isshakeCamera and shakeINT as static values but shakeTime on the
// instance. The array takes its length from its rows, so a new member needs one new row and no
// count to update.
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

// Adds nothing to its base, which supplies the set-up and tear-down. It exists to give both tests
// their suite name.
class PresentationScriptContractTest : public test::ProcessResetTest {};

// Kept apart from the larger table so that a broken unit or pool export fails under its own test
// name.
TEST_F(PresentationScriptContractTest, TheGameUnitsHaveTheirScriptShapes) { test::ExpectScriptContract(kUnitContract); }

TEST_F(PresentationScriptContractTest, ThePresentationExportsHaveTheirScriptShapes) {
  // The whole table goes through one call, so a row added above is checked without a change here.
  test::ExpectScriptContract(kPresentationContract);
}

}  // namespace
