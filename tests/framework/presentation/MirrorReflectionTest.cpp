// [MirrorReflection] the reflection and oblique matrices, the texture matrix handed to the shaders,
// and the reflection render each camera's view of a mirror makes, down to the mirrored pixels.
#include "framework/presentation/MirrorReflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CameraTestSupport.h"
#include "engine/content/Assets.h"
#include "engine/content/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

// One infinite or NaN element out of the 16 is enough to reject the matrix.
bool Finite(const Matrix4x4& m) {
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(m[i])) return false;
  return true;
}

// The normal is scaled to unit length but d is taken as given, so the plane is n.p + d = 0 with d
// measured along the unit normal: Plane((1, 2, 3), 4) lies 4 units from the origin whatever the
// length of (1, 2, 3).
Vector4 Plane(Vector3 normal, float d) {
  const Vector3 n = normal.Normalized();
  return Vector4(n.x, n.y, n.z, d);
}

// Four properties together pin the matrix down: applied twice it gives the identity, its
// determinant is -1, points on the plane stay put, and a point off it lands at the same distance
// on the other side.
TEST(MirrorMatrixTest, TheReflectionIsAnInvolutionThatFlipsOrientationAndKeepsThePlane) {
  // The set covers a plane through the origin, planes on both sides of it, and tilted normals that
  // fill the off-diagonal elements.
  const Vector4 planes[] = {Plane(Vector3(0, 1, 0), 0), Plane(Vector3(0, 1, 0), -2.5f), Plane(Vector3(1, 2, 3), 4),
                            Plane(Vector3(-0.6f, 0, 0.8f), 1.5f), Plane(Vector3(1, -1, 0.2f), -7)};
  for (const Vector4& plane : planes) {
    // The matrix is an output argument, so it starts at zero and must be filled entirely by the
    // call.
    Matrix4x4 r = Matrix4x4::zero;
    MirrorReflection::CalculateReflectionMatrix(r, plane);
    const Matrix4x4 twice = r * r;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column)
        EXPECT_NEAR(twice(row, column), row == column ? 1.0f : 0.0f, 1e-5f) << plane.ToString();
    EXPECT_NEAR(r.Determinant(), -1.0f, 1e-5f) << plane.ToString();
    const Vector3 n(plane.x, plane.y, plane.z);
    // The helper axis must not be parallel to n, or the cross product would be zero and have no
    // direction. For n = (0, 1, 0) the test fails at |n.y| = 1 and the x axis is used in place of
    // up.
    const Vector3 tangent = Vector3::Cross(n, std::fabs(n.y) < 0.9f ? Vector3::up : Vector3::right).Normalized();
    const Vector3 bitangent = Vector3::Cross(n, tangent);
    // n * -w is the plane's point nearest the origin, since n.(-w n) + w = 0 for a unit n. Steps
    // along the tangent and bitangent stay on the plane, so the reflection must leave all three
    // points where they are.
    for (const Vector3 point : {n * -plane.w, n * -plane.w + tangent * 3.0f, n * -plane.w - bitangent * 2.0f}) {
      const Vector3 image = r.MultiplyPoint(point);
      EXPECT_NEAR((image - point).Magnitude(), 0.0f, 1e-4f) << plane.ToString();
    }
    // One unit in front of the plane must go to one unit behind it. With n = (0, 1, 0) and w =
    // -2.5 the point is at y = 3.5 and its image at y = 1.5.
    const Vector3 above = n * (1.0f - plane.w);
    EXPECT_NEAR((r.MultiplyPoint(above) - n * (-1.0f - plane.w)).Magnitude(), 0.0f, 1e-4f) << "mirrored";
  }
}

// The near plane of a projection is where z after the divide by w equals -1, so a point on the
// clip plane must give -1 and a point past it more than -1. The orthographic case checks that the
// same formula works where w does not depend on depth.
TEST(MirrorMatrixTest, TheObliqueProjectionClipsAtThePlane) {
  const Matrix4x4 projections[] = {Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000),
                                   Matrix4x4::Perspective(90, 1, 0.1f, 100), Matrix4x4::Ortho(-5, 5, -3, 3, 0.3f, 100)};
  // Camera space looks down -z; each plane has the camera behind it.
  const std::pair<Vector3, Vector3> planes[] = {{Vector3(0, 0, -1), Vector3(0, 0, -2)},
                                                {Vector3(0, 1, -1), Vector3(0, -1, -3)},
                                                {Vector3(0.3f, -0.5f, -1), Vector3(1, 0.5f, -4)},
                                                {Vector3(-0.2f, 0.9f, -0.4f), Vector3(0, 1, -5)}};
  for (const Matrix4x4& original : projections) {
    for (const auto& [normal, point] : planes) {
      const Vector3 n = normal.Normalized();
      // The fourth component makes n.p + w zero at the chosen point. For n = (0, 0, -1) through
      // (0, 0, -2) the dot product is 2 and w is -2, so the camera at the origin evaluates to -2,
      // on the negative side.
      const Vector4 clip(n.x, n.y, n.z, -Vector3::Dot(n, point));
      // CalculateObliqueMatrix changes its argument in place; a copy keeps the original for the
      // next plane.
      Matrix4x4 projection = original;
      MirrorReflection::CalculateObliqueMatrix(projection, clip);
      // None of the normals is parallel to the x axis, so this cross product is never zero. Being
      // perpendicular to n, the tangent moves a point without taking it off the plane.
      const Vector3 tangent = Vector3::Cross(n, Vector3::right).Normalized();
      for (const float along : {0.0f, 0.5f, -0.7f}) {
        const Vector3 on = point + tangent * along;
        EXPECT_NEAR(projection.MultiplyPoint(on).z, -1.0f, 1e-3f) << n.ToString() << " on the plane";
        // Half a unit along the normal is the side to be kept, away from the camera. Just the near
        // side is tested here; nothing is asserted about the far limit.
        const Vector3 beyond = on + n * 0.5f;
        EXPECT_GT(projection.MultiplyPoint(beyond).z, -1.0f) << n.ToString() << " beyond the plane";
      }
    }
  }
}

class MirrorReflectionTest : public cameratest::CameraFixture {
 protected:
  // The pixel light count and the render log are global, and tests below change both. They are put
  // back here so that one test's settings do not reach the next, before the base fixture takes its
  // own things down.
  void TearDown() override {
    engine::QualitySettings::Reset();
    engine::RenderLog::Reset();
    CameraFixture::TearDown();
  }

  // A camera at (0, 4, -10) looking 20 degrees down at the origin.
  static Camera* MakeViewer(const std::string& name) {
    Camera* camera = MakeMainCamera(name);
    // From height 4 at 20 degrees down the centre of the view meets y = 0 about 11 units ahead,
    // near z = 1, so mirrors and objects around the origin are well inside the view.
    camera->transform()->SetPosition(Vector3(0, 4, -10));
    camera->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    return camera;
  }

  // A 10 x 10 water plane at `position` (its up is the normal) with a material that takes the texture.
  static MirrorReflection* MakeMirror(const std::string& name, Vector3 position, float thickness = 0.0f) {
    GameObject* object = MakeObject(name, position);
    auto mesh = std::make_shared<engine::Mesh>("plane");
    // The bounds decide whether a camera sees the object. With the default thickness of 0 they are
    // flat; a test that needs the mirror to rise above another one passes a height.
    mesh->bounds = engine::Bounds(Vector3::zero, Vector3(10, thickness, 10));
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto material = std::make_shared<engine::Material>("water", "Mirror");
    // The 1 x 1 texture is a placeholder that gives the material the "_ReflectionTex" property. A
    // mirror replaces the texture just where the material already has that property, so without
    // this line the texture checks would find null.
    material->SetTexture("_ReflectionTex", std::make_shared<engine::RenderTexture>(1, 1, 0));
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return object->AddComponent<MirrorReflection>();
  }

  // The shared material is the one the mirror writes to, so tests read its texture and matrix
  // here. Both pointers are dereferenced unchecked: the object needs a renderer with a material,
  // as MakeMirror gives it.
  static engine::Material& MaterialOf(MirrorReflection& mirror) {
    return *mirror.gameObject()->GetComponent<engine::Renderer>()->sharedMaterial();
  }
};

// Which cameras were about to draw its object, whether a reflection was being rendered then, and the
// pixel light count at that moment.
class RenderProbe final : public engine::Behaviour {
  ENGINE_COMPONENT(RenderProbe)

 public:
  struct Heard {
    // A Ref reads null once its camera is destroyed, so entries may outlive the reflection camera
    // they name.
    engine::Ref<Camera> camera;
    bool inside;
    int pixelLights;
  };
  std::vector<Heard> heard;

 protected:
  void OnWillRenderObject() override {
    // All three values are read during the call because they are temporary: the flag and the light
    // count go back to their former values when the reflection is done, and a check after the
    // frame could no longer see them.
    heard.push_back(
        {Camera::current(), MirrorReflection::insideRendering(), engine::QualitySettings::pixelLightCount()});
  }
};

// The expected value comes by another route: the local point goes to world space through the
// transform and then through the camera's own viewport conversion. The matrix must agree with that
// for turned cameras, tilted mirrors and uneven scales.
TEST_F(MirrorReflectionTest, TheTextureMatrixTakesScaledLocalPointsToTheCameraViewport) {
  struct Pose {
    Vector3 cameraPosition, cameraEuler, mirrorPosition, mirrorEuler, mirrorScale;
  };
  const Pose poses[] = {
      {Vector3(0, 4, -10), Vector3(20, 0, 0), Vector3::zero, Vector3::zero, Vector3::one},
      {Vector3(3, 2, -6), Vector3(10, -25, 5), Vector3(1, -0.5f, 2), Vector3(0, 30, 0), Vector3(2, 1, 3)},
      {Vector3(-5, 8, 1), Vector3(60, 90, 0), Vector3(-2, 0, 0), Vector3(5, 0, -10), Vector3(0.5f, 0.25f, 4)},
      // Flat: a zero scale divides by 1 and the matrix stays finite.
      {Vector3(0, 3, -8), Vector3(15, 0, 0), Vector3::zero, Vector3::zero, Vector3(4, 0, 4)},
  };
  const Vector3 points[] = {Vector3(0, 0, 0), Vector3(0.5f, 0, 0.5f), Vector3(-0.4f, 0, 0.3f),
                            Vector3(0.2f, 0, -0.45f)};
  Camera* camera = MakeMainCamera();
  GameObject* mirror = MakeObject("Mirror", Vector3::zero);
  for (const Pose& pose : poses) {
    camera->transform()->SetPosition(pose.cameraPosition);
    camera->transform()->SetRotation(Quaternion::Euler(pose.cameraEuler));
    mirror->transform()->SetPosition(pose.mirrorPosition);
    mirror->transform()->SetRotation(Quaternion::Euler(pose.mirrorEuler));
    mirror->transform()->SetLocalScale(pose.mirrorScale);
    // The scale is read back from the transform after it is set, and the same value goes both into
    // ProjectionFor and into the points below. The two uses have to match, or the scale would not
    // cancel.
    const Vector3 scale = mirror->transform()->lossyScale();
    const Matrix4x4 m = MirrorReflection::ProjectionFor(*camera, mirror->transform()->localToWorldMatrix(), scale);
    // Stops at once on a bad matrix, since the comparisons below would say little about NaN.
    ASSERT_TRUE(Finite(m)) << pose.mirrorScale.ToString();
    for (const Vector3& local : points) {
      // The matrix expects points that already carry the scale, and takes it out again itself. In
      // the second pose, with scale (2, 1, 3), the local point (0.5, 0, 0.5) goes in as (1, 0,
      // 1.5).
      const Vector4 uv = m * Vector4(local.x * scale.x, local.y * scale.y, local.z * scale.z, 1.0f);
      const Vector3 world = mirror->transform()->TransformPoint(local);
      const Vector3 viewport = camera->WorldToViewportPoint(world);
      // Dividing by w is the step a projective texture lookup makes; after it, x and y are
      // viewport coordinates, where the view spans 0 to 1.
      EXPECT_NEAR(uv.x / uv.w, viewport.x, 1e-4f) << pose.cameraPosition.ToString() << local.ToString();
      EXPECT_NEAR(uv.y / uv.w, viewport.y, 1e-4f) << pose.cameraPosition.ToString() << local.ToString();
    }
  }
}

// Follows one mirror through its whole life: first render, reuse of its camera, change of texture
// size, disabling and enabling. The checks build on each other, so the order of the blocks
// matters.
TEST_F(MirrorReflectionTest, EachCameraGetsAHiddenReflectionCameraAndTheMaterialsTheTextureAndMatrix) {
  Camera* main = MakeViewer("Main");
  Camera* second = MakeViewer("Second");
  // The two viewers must not share a pose, or their matrices would be equal and the check on which
  // camera wrote last would prove nothing.
  second->transform()->SetPosition(Vector3(2, 5, -9));
  MirrorReflection* mirror = MakeMirror("Water", Vector3::zero);
  // Its material has no "_ReflectionTex": it still gets the matrix.
  auto* plainMirror = MakeMirror("Plain", Vector3(3, 0, 0));
  // Replaces the material MakeMirror set up, and with it the placeholder texture that marks a
  // material as taking the reflection.
  plainMirror->gameObject()->GetComponent<engine::Renderer>()->SetSharedMaterial(
      std::make_shared<engine::Material>("plain", "Diffuse"));
  Frames(1);

  Camera* forMain = mirror->ReflectionCameraFor(*main);
  Camera* forSecond = mirror->ReflectionCameraFor(*second);
  ASSERT_NE(forMain, nullptr);
  ASSERT_NE(forSecond, nullptr);
  const std::string id = std::to_string(mirror->GetInstanceID());
  EXPECT_EQ(forMain->gameObject()->name(),
            "Mirror Refl Camera id" + id + " for " + std::to_string(main->GetInstanceID()));
  EXPECT_EQ(forSecond->gameObject()->name(),
            "Mirror Refl Camera id" + id + " for " + std::to_string(second->GetInstanceID()));
  EXPECT_FALSE(forMain->enabled());
  EXPECT_EQ(forMain->gameObject()->hideFlags, engine::HideFlags::HideAndDontSave);
  EXPECT_EQ(GameObject::Find(forMain->gameObject()->name()), nullptr) << "hidden: not found by name";
  EXPECT_NE(forMain->gameObject()->GetComponent<engine::Skybox>(), nullptr);
  EXPECT_NE(forMain->gameObject()->GetComponent<engine::FlareLayer>(), nullptr);
  EXPECT_EQ(forMain->cullingMask & (1 << 4), 0) << "layer 4 never shows";
  // One render for one frame, although two viewers look at two mirrors: each pair of mirror and
  // viewer has a camera of its own.
  EXPECT_EQ(forMain->renderCount(), 1);

  // The mirror has one texture for all its viewers, whereas the cameras are kept per viewer.
  const auto& texture = mirror->reflectionTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 256);
  EXPECT_EQ(texture->height(), 256);
  EXPECT_EQ(texture->depth(), 16);
  EXPECT_TRUE(texture->isPowerOfTwo);
  EXPECT_EQ(texture->name(), "__MirrorReflection" + id);
  EXPECT_EQ(forMain->targetTexture(), texture);
  EXPECT_EQ(MaterialOf(*mirror).GetTexture("_ReflectionTex"), texture);
  // The matrix is the last camera's: both have the same depth, so the later enabled renders last.
  const engine::Transform& water = *mirror->transform();
  EXPECT_EQ(MaterialOf(*mirror).GetMatrix("_ProjMatrix"),
            MirrorReflection::ProjectionFor(*second, water.localToWorldMatrix(), water.lossyScale()));
  EXPECT_EQ(MaterialOf(*plainMirror).GetTexture("_ReflectionTex"), nullptr);
  EXPECT_NE(MaterialOf(*plainMirror).GetMatrix("_ProjMatrix"), Matrix4x4::zero);
  // The first frame rendered several reflections; after it the flag must be down and the light
  // count back at the value it had before.
  EXPECT_FALSE(MirrorReflection::insideRendering());
  EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 4);

  Frames(1);
  // The same pointer must come back, so the camera is looked up and reused, not made anew each
  // frame.
  EXPECT_EQ(mirror->ReflectionCameraFor(*main), forMain) << "kept for the camera";
  EXPECT_EQ(forMain->renderCount(), 2);

  // A new size replaces the texture at the next render.
  mirror->m_TextureSize = 512;
  // This copy keeps the old object reachable after the mirror has let go of it, so that IsAlive
  // can still be asked.
  const std::shared_ptr<engine::RenderTexture> old = texture;
  // Counted before the resize: one texture destroyed and one made must leave the number unchanged,
  // which shows the 256 one is not leaked.
  const int live = engine::RenderTexture::liveCount();
  Frames(1);
  EXPECT_FALSE(old->IsAlive());
  EXPECT_EQ(mirror->reflectionTexture()->width(), 512);
  EXPECT_EQ(engine::RenderTexture::liveCount(), live);

  // Disabling frees everything; enabling makes it again at the next render.
  engine::Ref<GameObject> reflectionObject(forMain->gameObject());
  const std::shared_ptr<engine::RenderTexture> large = mirror->reflectionTexture();
  // No frame runs between this and the checks, so the cleanup has to happen within the call
  // itself, for the texture as well as the camera.
  mirror->SetEnabled(false);
  EXPECT_EQ(mirror->reflectionTexture(), nullptr);
  EXPECT_FALSE(large->IsAlive());
  EXPECT_FALSE(reflectionObject.Get());
  EXPECT_EQ(mirror->ReflectionCameraFor(*main), nullptr);
  mirror->SetEnabled(true);
  Frames(1);
  EXPECT_NE(mirror->ReflectionCameraFor(*main), nullptr);
  EXPECT_EQ(mirror->reflectionTexture()->width(), 512);
}

// The texture holds the mirrored view: what the viewer sees of the scene flipped in the water's plane
// (the oblique near plane changes only depths), not what it sees of the scene itself.
TEST_F(MirrorReflectionTest, TheReflectionTextureHoldsTheSceneMirroredInThePlane) {
  Camera* main = MakeViewer("Main");
  // With a plain black background the two quads are the only coloured pixels, which makes the
  // colour counts below meaningful.
  main->clearFlags = engine::CameraClearFlags::SolidColor;
  main->backgroundColor = engine::Color::black;
  MirrorReflection* mirror = MakeMirror("Water", Vector3::zero);
  mirror->m_TextureSize = 128;
  const auto addQuad = [](const char* name, engine::Color color, Vector3 position, float size) {
    auto* quad = MakeObject(name, position)->AddComponent<engine::QuadRenderer>();
    quad->color = color;
    quad->size = engine::Vector2(size, size);
    return quad;
  };
  auto* red = addQuad("Red", engine::Color::red, Vector3(1, 2, 3), 2.0f);
  auto* green = addQuad("Green", engine::Color::green, Vector3(-1.5f, 0.8f, 2), 1.0f);
  Frames(1);
  ASSERT_NE(mirror->reflectionTexture(), nullptr);
  const auto reflected = mirror->reflectionTexture()->Pixels();
  // The pixels are copied out here, so later renders cannot change what the comparison uses.
  const std::vector<engine::Color32> reflection(reflected.begin(), reflected.end());

  // The viewer's pose and lens, into a texture of the reflection's size.
  auto* check = MakeObject("Check", main->transform()->position())->AddComponent<Camera>();
  check->transform()->SetRotation(main->transform()->rotation());
  // Disabled, so that it draws just when Render is called and adds no view of its own to a frame.
  check->SetEnabled(false);
  check->clearFlags = engine::CameraClearFlags::SolidColor;
  check->backgroundColor = engine::Color::black;
  // The target is square, but the picture has to be squeezed exactly as main's view is; with
  // another aspect the quads would cover different pixels.
  check->SetAspect(main->aspect());
  check->SetTargetTexture(std::make_shared<engine::RenderTexture>(128, 128, 0));
  // Both calls draw into the same texture. Returning a copy keeps the first picture intact when
  // the second is drawn over it.
  const auto view = [check] {
    check->Render();
    const auto pixels = check->targetTexture()->Pixels();
    return std::vector<engine::Color32>(pixels.begin(), pixels.end());
  };
  // Has to come before the quads are moved: this is the unflipped scene, which the reflection must
  // differ from.
  const std::vector<engine::Color32> direct = view();
  // Flipped in the plane y = the clip offset; flat quads facing the viewer keep their shape.
  const float plane = mirror->m_ClipPlaneOffset;
  for (auto* quad : {red, green}) {
    const Vector3 p = quad->transform()->position();
    // A height p.y becomes 2 * plane - p.y: with the clip offset written as c, the red quad goes
    // from y = 2 to y = 2c - 2. x and z stay, as the plane is horizontal.
    quad->transform()->SetPosition(Vector3(p.x, 2.0f * plane - p.y, p.z));
  }
  const std::vector<engine::Color32> mirrored = view();

  const auto count = [](const std::vector<engine::Color32>& pixels, engine::Color32 colour) {
    return std::count(pixels.begin(), pixels.end(), colour);
  };
  // Two empty pictures would also be equal, so both quads must first be shown to cover a fair
  // number of pixels.
  EXPECT_GT(count(reflection, engine::Color32(255, 0, 0, 255)), 50);
  EXPECT_GT(count(reflection, engine::Color32(0, 255, 0, 255)), 20);
  EXPECT_NE(reflection, direct);
  int differing = 0;
  // Both pictures are 128 x 128, so one index serves for both. The match has to be exact, with no
  // tolerance for single pixels at the edges.
  for (size_t i = 0; i < reflection.size(); ++i) differing += reflection[i] != mirrored[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

// A reflection texture someone destroyed reads null in the mirror, its material and its reflection
// camera; the next render makes another.
TEST_F(MirrorReflectionTest, ADestroyedReflectionTextureReadsNullUntilTheNextRenderMakesAnother) {
  Camera* main = MakeViewer("Main");
  MirrorReflection* mirror = MakeMirror("Water", Vector3::zero);
  Frames(1);
  // Holding this pointer also keeps the memory from being reused, so the later comparison with the
  // new texture cannot match by a chance address.
  const std::shared_ptr<engine::RenderTexture> first = mirror->reflectionTexture();
  ASSERT_NE(first, nullptr);
  Camera* reflection = mirror->ReflectionCameraFor(*main);
  ASSERT_NE(reflection, nullptr);
  const int live = engine::RenderTexture::liveCount();
  // Destroys the texture behind the mirror's back, without telling the mirror, the material or the
  // camera that hold it.
  engine::Object::DestroyImmediate(first.get());
  EXPECT_EQ(mirror->reflectionTexture(), nullptr);
  EXPECT_EQ(MaterialOf(*mirror).GetTexture("_ReflectionTex"), nullptr);
  EXPECT_EQ(reflection->targetTexture(), nullptr);
  EXPECT_EQ(engine::RenderTexture::liveCount(), live - 1);

  Frames(1);
  const std::shared_ptr<engine::RenderTexture> next = mirror->reflectionTexture();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
  // The camera itself survived and is the same object as before; just its target had to be set
  // again.
  EXPECT_EQ(reflection->targetTexture(), next);
  EXPECT_EQ(MaterialOf(*mirror).GetTexture("_ReflectionTex"), next);
  EXPECT_EQ(engine::RenderTexture::liveCount(), live);
}

// Without a stop, two mirrors in view of each other would make reflections of reflections without
// end. The flag insideRendering is what a mirror can go by when it is asked to draw during
// another's render.
TEST_F(MirrorReflectionTest, AMirrorSeenInAReflectionIsNotRenderedAgain) {
  MakeViewer("Main");
  MirrorReflection* first = MakeMirror("First", Vector3::zero);
  // Thick enough to stand above the water: the reflection camera sees it.
  MirrorReflection* second = MakeMirror("Second", Vector3(0, 0.5f, 2), 2.0f);
  // The probe sits on the second mirror's own object, so it is told of the same cameras as that
  // mirror.
  auto* probe = second->gameObject()->AddComponent<RenderProbe>();
  Frames(1);
  Camera* reflection = first->ReflectionCameraFor(*Camera::main());
  ASSERT_NE(reflection, nullptr);
  // Starts false and is set just for the reflection camera's entry. A true at the end therefore
  // shows two things: that camera did reach the second mirror, and the flag was up when it did.
  bool seenInside = false;
  for (const RenderProbe::Heard& heard : probe->heard)
    if (heard.camera.Get() == reflection) seenInside = heard.inside;
  EXPECT_TRUE(seenInside) << "the reflection camera was about to draw the second mirror";
  // No camera was made for the reflection camera, while the check below shows that the same mirror
  // still serves the main one.
  EXPECT_EQ(second->ReflectionCameraFor(*reflection), nullptr);
  EXPECT_NE(second->ReflectionCameraFor(*Camera::main()), nullptr);
}

TEST_F(MirrorReflectionTest, AFailedRenderPutsTheSharedStateBack) {
  MakeViewer("Main");
  MirrorReflection* mirror = MakeMirror("Water", Vector3::zero);
  // A size below 1 makes the render fail after it has begun for this camera, which is the path
  // that must still undo its changes.
  mirror->m_TextureSize = 0;
  // 3 is not the starting value of 4, so the check below can tell a value put back from a reset to
  // the default.
  engine::QualitySettings::SetPixelLightCount(3);
  // Two frames give two errors: the mirror tries again each frame. A flag left up by the first
  // failure would show here as well as in the check below.
  Frames(2);
  EXPECT_EQ(ErrorCount("MirrorReflection on \"Water\": texture size 0 is below 1"), 2u);
  EXPECT_FALSE(MirrorReflection::insideRendering());
  EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 3);
  EXPECT_FALSE(engine::GL::invertCulling);
  EXPECT_EQ(mirror->reflectionTexture(), nullptr);

  // A usable size is enough to recover, with no need to disable and enable the mirror.
  mirror->m_TextureSize = 64;
  Frames(1);
  ASSERT_NE(mirror->reflectionTexture(), nullptr);
  EXPECT_EQ(mirror->reflectionTexture()->width(), 64);
  EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 3);
}

TEST_F(MirrorReflectionTest, PixelLightsAreOffOnlyWhileTheReflectionRenders) {
  MakeViewer("Main");
  MirrorReflection* mirror = MakeMirror("Water", Vector3::zero);
  // The box spans y = 0.5 to 1.5, clear of the water, so the viewer and the reflection camera both
  // see it and the probe hears from each.
  auto* probe = MakeObject("Probe", Vector3(0, 1, 2))->AddComponent<RenderProbe>();
  auto mesh = std::make_shared<engine::Mesh>("box");
  mesh->bounds = engine::Bounds(Vector3::zero, Vector3(1, 1, 1));
  probe->gameObject()->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  probe->gameObject()->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      std::make_shared<engine::Material>("box", "Diffuse"));
  mirror->m_DisablePixelLights = true;
  Frames(1);
  Camera* reflection = mirror->ReflectionCameraFor(*Camera::main());
  // One entry per camera. The reflection is rendered in the midst of the main camera's frame,
  // which is why its entry comes first and why the light count must be back at 4 by the second.
  ASSERT_EQ(probe->heard.size(), 2u);
  EXPECT_EQ(probe->heard[0].camera.Get(), reflection) << "the mirror renders before the box is told";
  EXPECT_EQ(probe->heard[0].pixelLights, 0);
  EXPECT_EQ(probe->heard[1].camera.Get(), Camera::main());
  EXPECT_EQ(probe->heard[1].pixelLights, 4);
  EXPECT_EQ(engine::QualitySettings::pixelLightCount(), 4);

  mirror->m_DisablePixelLights = false;
  // Drops the first frame's entries so that index 0 is again the reflection's.
  probe->heard.clear();
  Frames(1);
  ASSERT_EQ(probe->heard.size(), 2u);
  EXPECT_EQ(probe->heard[0].pixelLights, 4);
}

// Reads the render log, which records each camera's matrices, culling, light count and drawn
// objects, and compares the reflection's entry with that of the view it was made for.
TEST_F(MirrorReflectionTest, TheReflectionRendersMirroredWithoutLayerFourOrPixelLights) {
  Camera* main = MakeViewer("Main");
  MirrorReflection* mirror = MakeMirror("Water", Vector3(0, 0.5f, 0));
  const auto addBox = [](const char* name, int layer) {
    // Both boxes stand in the same place and differ in layer alone, so if one shows in the
    // reflection and the other does not, the layer is the cause.
    GameObject* object = MakeObject(name, Vector3(0, 1.5f, 3));
    object->SetLayer(layer);
    auto mesh = std::make_shared<engine::Mesh>("box");
    mesh->bounds = engine::Bounds(Vector3::zero, Vector3(1, 1, 1));
    object->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(name, "Diffuse"));
  };
  addBox("Box", 0);
  addBox("Water Box", 4);
  Frames(1);
  // Logging starts after a first frame, so the entries cover exactly one frame with everything
  // already set up.
  engine::RenderLog::enabled = true;
  Frames(1);
  const auto& log = engine::RenderLog::entries();
  ASSERT_EQ(log.size(), 2u) << "the reflection, then the camera it was made for";
  const engine::RenderLogEntry& reflection = log[0];
  const engine::RenderLogEntry& view = log[1];
  EXPECT_EQ(reflection.camera, mirror->ReflectionCameraFor(*main)->gameObject()->name());
  EXPECT_EQ(reflection.target, "__MirrorReflection" + std::to_string(mirror->GetInstanceID()));
  // A reflection has determinant -1 and turns the winding of each triangle round, so front faces
  // would be culled unless culling is inverted for this render, and for this render alone.
  EXPECT_TRUE(reflection.invertCulling);
  EXPECT_FALSE(view.invertCulling);
  EXPECT_EQ(reflection.pixelLightCount, 0);
  EXPECT_EQ(view.pixelLightCount, 4);
  EXPECT_EQ(view.camera, "Main");
  EXPECT_EQ(view.target, "");

  // Mirrored in the plane y = 0.5 + the clip offset.
  Matrix4x4 r = Matrix4x4::zero;
  // The plane equation y + d = 0 needs d = -(0.5 + offset) for a plane at height 0.5 + offset.
  MirrorReflection::CalculateReflectionMatrix(r, Vector4(0, 1, 0, -0.5f - mirror->m_ClipPlaneOffset));
  // The matrices apply from the right: a world point is first mirrored in the water and then taken
  // into the viewer's camera space.
  const Matrix4x4 expected = view.worldToCamera * r;
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(reflection.worldToCamera[i], expected[i], 1e-5f) << i;
  // The projection's near plane is the water: a point just above it lies in front, one below behind.
  const Matrix4x4 clip = reflection.projection * reflection.worldToCamera;
  EXPECT_GT(clip.MultiplyPoint(Vector3(0, 0.7f, 2)).z, -1.0f);
  // Compares z with -w directly, which is the clipping condition itself, so the result does not
  // hang on a division by w.
  EXPECT_LT((clip * Vector4(0, 0.4f, 2, 1)).z, -(clip * Vector4(0, 0.4f, 2, 1)).w) << "below the water: clipped";

  // Looks an object up by name among those the logged camera drew.
  const auto drew = [](const engine::RenderLogEntry& entry, const std::string& object) {
    for (const auto& drawn : entry.drawn)
      if (drawn.object == object) return true;
    return false;
  };
  EXPECT_TRUE(drew(view, "Box"));
  EXPECT_TRUE(drew(view, "Water Box"));
  EXPECT_TRUE(drew(reflection, "Box"));
  EXPECT_FALSE(drew(reflection, "Water Box")) << "layer 4 never shows in a reflection";
  // The camera draws the water with what the reflection gave it.
  for (const auto& drawn : view.drawn)
    if (drawn.object == "Water") {
      // The log holds the material the draw used, which shows that the reflection was in place
      // before the camera drew the water.
      EXPECT_EQ(drawn.materials.front()->GetTexture("_ReflectionTex"), mirror->reflectionTexture());
      EXPECT_EQ(drawn.materials.front()->GetMatrix("_ProjMatrix"),
                MirrorReflection::ProjectionFor(*main, mirror->transform()->localToWorldMatrix(),
                                                mirror->transform()->lossyScale()));
    }
  // The loop above checks nothing if the water is not in the list; this makes sure it was there.
  EXPECT_TRUE(drew(view, "Water"));
}

}  // namespace
