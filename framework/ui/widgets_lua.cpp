/*
 * Binds materials, renderers, textures, cameras, tweens and the widget toolkit to Lua under the
 * names given here as strings. RegisterWidgetsLua passes one environment through three exporters,
 * and each describes its classes with chained builder calls. Members go in as plain member
 * pointers where their signature suits scripts, and behind small lambdas where an argument may be
 * left out, nil has a meaning or a value is converted. A class comes after its base when that base
 * is exported here too. Callback lists take a separate route through DelegateProperty. No state is
 * kept here: what a script writes lands in the engine object or in the listener's static members.
 */
#include "framework/ui/widgets_lua.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetAnchor.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetCollider.h"
#include "engine/widgets/WidgetDrawCall.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetInput.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"
#include "engine/widgets/WidgetScrollView.h"
#include "engine/widgets/WidgetTypewriter.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::lua::ClassBuilder;
using engine::lua::LuaEnv;

// A callback list as the scripts use it: `x.onClick = function(go) ... end` replaces every callback
// with that one (nil clears the list), and reading it gives the first script function back.
template <class T, class... Args>
void DelegateProperty(ClassBuilder<T>& cls, std::string_view name, engine::WidgetDelegate<Args...> T::*member) {
  using Script = typename engine::WidgetDelegate<Args...>::Script;
  // T is deduced from both the builder and the member pointer, and the two must agree. A list
  // inherited from a base class would have the base's pointer type and fail to compile against the
  // derived builder, so export it with the class that declares it. The lambdas capture the member
  // pointer by value because they outlive this call.
  cls.Property(
      name, [member](T& self) { return (self.*member).FirstScript(); },
      [member](T& self, Script script) {
        (self.*member).Clear();
        // The list is already empty at this point, so a nil script simply leaves it that way.
        // After x.onClick = a and then x.onClick = b, only b is left and reading gives b.
        // Callbacks added from C++ are dropped by the same Clear, so native code that must coexist
        // with a script has to add its callback after the script's assignment.
        if (script) (self.*member).AddScript(script);
      });
}

void ExportRendering(LuaEnv& env) {
  // GetInt and SetInt share storage with GetFloat and SetFloat, so either pair sees what the other
  // wrote. The cast in GetInt drops the fraction: a stored 2.7 reads as 2 and -2.7 as -2. Whole
  // numbers survive the trip through float exactly up to 16777216; 16777217 comes back as
  // 16777216.
  env.Class<Material, engine::Object>("Material")
      .Property("shaderName", &Material::shaderName,
                [](Material& self, std::string name) { self.SetShaderName(std::move(name)); })
      .Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue)
      .Method("GetFloat", &Material::GetFloat)
      .Method("SetFloat", &Material::SetFloat)
      // Shaders read int properties as floats.
      .Method("GetInt",
              [](const Material& self, std::string_view property) { return static_cast<int>(self.GetFloat(property)); })
      .Method("SetInt", [](Material& self, std::string_view property,
                           int value) { self.SetFloat(property, static_cast<float>(value)); })
      .Method("GetColor", &Material::GetColor)
      .Method("SetColor", &Material::SetColor)
      .Method("GetVector", &Material::GetVector)
      .Method("SetVector", &Material::SetVector)
      .Method("HasProperty", &Material::HasProperty)
      .Method("EnableKeyword", &Material::EnableKeyword)
      .Method("DisableKeyword", &Material::DisableKeyword)
      .Method("IsKeywordEnabled", &Material::IsKeywordEnabled);

  using engine::Renderer;
  // The sharedMaterials getter returns by value, so a script holds a copy of the list and has to
  // assign the whole list back for a change of entries to reach the renderer. The material and
  // materials getters take the renderer as non-const, unlike sharedMaterials, so don't treat
  // reading them as free of side effects. They have no setter; scripts replace materials through
  // the shared properties.
  env.Class<Renderer, engine::Component>("Renderer")
      .Property("enabled", &Renderer::enabled, &Renderer::SetEnabled)
      .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
      .Property(
          "sharedMaterials", [](const Renderer& self) { return self.sharedMaterials(); },
          [](Renderer& self, std::vector<std::shared_ptr<Material>> materials) {
            // The vector is this lambda's own parameter, so it can be moved on instead of copying
            // every shared pointer in it.
            self.SetSharedMaterials(std::move(materials));
          })
      .Property("material", [](Renderer& self) { return self.material(); })
      .Property("materials", [](Renderer& self) { return self.materials(); })
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
  // These three add no members. Exporting them gives scripts the concrete type names, with
  // Renderer as the base, so a property meant for all of them belongs on Renderer above.
  env.Class<engine::MeshRenderer, Renderer>("MeshRenderer");
  env.Class<engine::SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer");
  env.Class<engine::ParticleSystemRenderer, Renderer>("ParticleSystemRenderer");

  // Textures the scripts pass around: a file's, or one a camera renders into.
  env.Class<engine::Texture, engine::Object>("Texture")
      .Property("width", &engine::Texture::width)
      .Property("height", &engine::Texture::height);
  // Only depth is added here; width and height are declared once, on the Texture base.
  env.Class<engine::RenderTexture, engine::Texture>("RenderTexture").Property("depth", &engine::RenderTexture::depth);

  using engine::Camera;
  // main and current are functions that run at each read, so a script gets the camera of that
  // moment and not the one present at registration. A script that stores the result keeps the old
  // camera when the main one changes.
  env.Class<Camera, engine::Behaviour>("Camera")
      .StaticProperty("main", [] { return Camera::main(); })
      .StaticProperty("current", [] { return Camera::current(); })
      .Property("rect", &Camera::rect)
      .Property("aspect", &Camera::aspect)
      .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture)
      .Property("orthographic", &Camera::orthographic)
      .Property("orthographicSize", &Camera::orthographicSize)
      .Property("fieldOfView", &Camera::fieldOfView)
      .Property("nearClipPlane", &Camera::nearClipPlane)
      .Property("farClipPlane", &Camera::farClipPlane)
      .Property("depth", &Camera::depth)
      .Property("cullingMask", &Camera::cullingMask);
}

void ExportTweens(LuaEnv& env) {
  using engine::Ease;
  // The names and values come from the engine's own table, so an ease added there reaches scripts
  // without a change here.
  env.Enum<Ease>("Ease").Values(engine::EaseNames());

  using engine::Tween;
  // Kill() without an argument passes false; only an explicit true asks for completion. The
  // chained setters spell out Tween& as their return type because a lambda would otherwise deduce
  // a plain Tween and return by value, and the next call in tween:SetDelay(0.5):SetEase(n) would
  // not act on the original tween.
  env.Class<Tween, engine::Object>("Tween")
      .Method("Kill", [](Tween& self, std::optional<bool> complete) { self.Kill(complete.value_or(false)); })
      .Method("Complete", &Tween::Complete)
      .Method("Pause", &Tween::Pause)
      .Method("Play", &Tween::Play)
      .Method("IsActive", &Tween::IsActive)
      .Method("IsPlaying", &Tween::IsPlaying)
      .Method("IsComplete", &Tween::IsComplete)
      .Method("Elapsed", &Tween::Elapsed)
      .Method("Duration", &Tween::duration)
      // Ease numbers as the scripts pass them; chained calls give the tween back.
      .Method("SetEase", [](Tween& self, int number) -> Tween& { return self.SetEase(engine::EaseFromNumber(number)); })
      .Method("SetUpdate", [](Tween& self, bool independent) -> Tween& { return self.SetUpdate(independent); })
      .Method("SetDelay", [](Tween& self, float seconds) -> Tween& { return self.SetDelay(seconds); })
      .Method("OnComplete", [](Tween& self, engine::lua::Function<void()> callback) -> Tween& {
        // Nil has to be caught before wrapping. The lambda below is never empty itself, so the
        // tween would take it for a real callback and call an empty function at the end.
        if (!callback) return self.OnComplete(nullptr);
        // Captured by value so that the function handle lives as long as the tween keeps the
        // callback. A reference would dangle once this call returns, well before the tween
        // completes.
        return self.OnComplete([callback] { callback(); });
      });
}

// Widget goes first because the label and sprite classes name it as their base. Classes with
// callback lists keep their builder in a local variable, since DelegateProperty is a free function
// taking the builder by reference and can't be part of the chain.
void ExportWidgets(LuaEnv& env) {
  using engine::Widget;
  // A script that offsets drawCallRenderQueue should test for 0 first: without a draw call, adding
  // 1 gives 1, which says nothing about where the widget will be drawn. The property has a getter
  // only; the queue is steered through the panel or the material.
  env.Class<Widget, engine::Behaviour>("Widget")
      .Property("depth", &Widget::depth, &Widget::SetDepth)
      .Property("color", &Widget::color, &Widget::SetColor)
      .Property("alpha", &Widget::alpha, &Widget::SetAlpha)
      .Property("finalAlpha", &Widget::finalAlpha)
      .Property("width", &Widget::width, &Widget::SetWidth)
      .Property("height", &Widget::height, &Widget::SetHeight)
      .Property("pivot", &Widget::pivot, &Widget::SetPivot)
      .Property(
          "material", [](const Widget& self) { return self.material(); }, &Widget::SetMaterial)
      .Property("panel", &Widget::panel)
      // The render queue of the widget's draw call; 0 while it has none.
      .Property("drawCallRenderQueue",
                [](const Widget& self) { return self.drawCall() ? self.drawCall()->renderQueue() : 0; })
      .Method("SetDimensions", &Widget::SetDimensions)
      .Method("MarkAsChanged", &Widget::MarkAsChanged)
      .Method("ParentHasChanged", &Widget::ParentHasChanged);

  // Nested enums after their class: the class table is made by the class export.
  env.Enum<Widget::Pivot>("Widget.Pivot").Values(Widget::PivotNames());

  using engine::WidgetPanel;
  // Find is called on the class, not on a panel, and takes just the object. Its second C++
  // argument is fixed to false here, so scripts can't choose the other behaviour.
  env.Class<WidgetPanel, engine::Behaviour>("WidgetPanel")
      .Property("depth", &WidgetPanel::depth, &WidgetPanel::SetDepth)
      .Property("renderQueue", &WidgetPanel::renderQueue, &WidgetPanel::SetRenderQueue)
      .Property("startingRenderQueue", &WidgetPanel::startingRenderQueue, &WidgetPanel::SetStartingRenderQueue)
      .Property("alpha", &WidgetPanel::alpha, &WidgetPanel::SetAlpha)
      .Property("clipping", &WidgetPanel::clipping, &WidgetPanel::SetClipping)
      .Property("baseClipRegion", &WidgetPanel::baseClipRegion, &WidgetPanel::SetBaseClipRegion)
      .Property("clipOffset", &WidgetPanel::clipOffset, &WidgetPanel::SetClipOffset)
      .Property("clipSoftness", &WidgetPanel::clipSoftness, &WidgetPanel::SetClipSoftness)
      .Property("initDepth", &WidgetPanel::initDepth)
      .Static("Find", [](GameObject* object) { return WidgetPanel::Find(object, false); });

  env.Enum<WidgetPanel::RenderQueue>("WidgetPanel.RenderQueue").Values(WidgetPanel::RenderQueueNames());
  env.Enum<WidgetPanel::Clipping>("WidgetPanel.Clipping").Values(WidgetPanel::ClippingNames());

  using engine::WidgetLabel;
  // The quoted names are what scripts write, so spellings such as LanguageKeyID, mIgnoreBBCode and
  // GetUrlAtPosition1 are part of the interface. A C++ member can be renamed alone, but changing
  // its string breaks the scripts that use it. The text getters return by value, so a script gets
  // its own string.
  env.Class<WidgetLabel, Widget>("WidgetLabel")
      .Property(
          "text", [](const WidgetLabel& self) { return self.text(); }, &WidgetLabel::SetText)
      .Property("processedText", [](const WidgetLabel& self) { return self.processedText(); })
      .Property("LanguageKeyID", &WidgetLabel::LanguageKeyID, &WidgetLabel::SetLanguageKeyID)
      .Property("mIgnoreBBCode", &WidgetLabel::mIgnoreBBCode)
      .Property("supportEncoding", &WidgetLabel::supportEncoding)
      .Property("fontSize", &WidgetLabel::fontSize, &WidgetLabel::SetFontSize)
      .Method("ProcessText", &WidgetLabel::ProcessText)
      .Method("GetUrlAtPosition1", &WidgetLabel::GetUrlAtPosition1);

  using engine::WidgetBasicSprite;
  // FillOffset and uvRect sit on this shared base, which serves both WidgetSprite and
  // WidgetTexture below.
  env.Class<WidgetBasicSprite, Widget>("WidgetBasicSprite")
      .Property("FillOffset", &WidgetBasicSprite::FillOffset)
      .Property("uvRect", &WidgetBasicSprite::uvRect);
  env.Class<engine::WidgetSprite, WidgetBasicSprite>("WidgetSprite")
      .Property(
          "spriteName", [](const engine::WidgetSprite& self) { return self.spriteName(); },
          [](engine::WidgetSprite& self, std::string name) { self.SetSpriteName(std::move(name)); });
  env.Class<engine::WidgetTexture, WidgetBasicSprite>("WidgetTexture")
      .Property("mainTexture", &engine::WidgetTexture::mainTexture, &engine::WidgetTexture::SetMainTexture);

  using engine::WidgetEventListener;
  auto listener = env.Class<WidgetEventListener, engine::Behaviour>("WidgetEventListener");
  // The statics are shared by all listeners: assigning PlayButtonSound or a table replaces it for
  // every one of them. In contrast, parameter and the callback lists belong to a single listener,
  // and parameter holds a Lua value of any type.
  listener.Static("Get", &WidgetEventListener::Get)
      .Static("SetLuaSound", &WidgetEventListener::SetLuaSound)
      .Static("SetClickCallBack", &WidgetEventListener::SetClickCallBack)
      // The two hooks and the tables they are called with; nil clears one.
      .StaticProperty("PlayButtonSound", &WidgetEventListener::PlayButtonSound)
      .StaticProperty("ClickCallBack", &WidgetEventListener::ClickCallBack)
      .StaticProperty(
          "soundManagerTable", [] { return WidgetEventListener::soundManagerTable; },
          [](std::optional<engine::lua::Table> table) {
            // Nil arrives as an empty optional and becomes a default-constructed Table, so the
            // previous table is let go instead of staying in place.
            WidgetEventListener::soundManagerTable = table.value_or(engine::lua::Table());
          })
      .StaticProperty(
          "uiDataManagerTable", [] { return WidgetEventListener::uiDataManagerTable; },
          [](std::optional<engine::lua::Table> table) {
            WidgetEventListener::uiDataManagerTable = table.value_or(engine::lua::Table());
          })
      .Property(
          "parameter", [](const WidgetEventListener& self) { return self.parameter; },
          [](WidgetEventListener& self, engine::lua::Value value) { self.parameter = std::move(value); })
      .Method("IsColliderEnabled", &WidgetEventListener::IsColliderEnabled);
  // The callback's argument types are deduced from each member, so these lists may differ in
  // signature without extra code here.
  DelegateProperty(listener, "onClick", &WidgetEventListener::onClick);
  DelegateProperty(listener, "onPreClick", &WidgetEventListener::onPreClick);
  DelegateProperty(listener, "onPress", &WidgetEventListener::onPress);

  env.Class<engine::WidgetCollider, engine::Behaviour>("WidgetCollider")
      .Property("center", &engine::WidgetCollider::center)
      .Property("size", &engine::WidgetCollider::size);

  using engine::WidgetScrollView;
  env.Class<WidgetScrollView, engine::Behaviour>("WidgetScrollView")
      .Method("SetDragAmount",
              [](WidgetScrollView& self, float x, float y, bool updateScrollbars, std::optional<bool> transition) {
                // The first three arguments are required and transition may be left out:
                // SetDragAmount(0, 1, false) in a script reaches the view as (0, 1, false, false).
                self.SetDragAmount(x, y, updateScrollbars, transition.value_or(false));
              })
      .Method("GetShouldMove", &WidgetScrollView::GetShouldMove)
      .Property("shouldMove", &WidgetScrollView::shouldMove)
      .Property("panel", &WidgetScrollView::panel);

  using engine::WidgetAnchor;
  auto anchor = env.Class<WidgetAnchor, engine::Behaviour>("WidgetAnchor");
  // The container field is a handle while scripts deal in the object itself, so reading unwraps it
  // with Get and writing assigns the object to the handle.
  anchor.Method("UpdateAnchors", &WidgetAnchor::UpdateAnchors)
      .Method("UpdateAnchorAfterContainer", &WidgetAnchor::UpdateAnchorAfterContainer)
      .Property(
          "container", [](const WidgetAnchor& self) { return self.container.Get(); },
          [](WidgetAnchor& self, GameObject* container) { self.container = container; });
  DelegateProperty(anchor, "onAnchor", &WidgetAnchor::onAnchor);

  using engine::WidgetTypewriter;
  auto typewriter = env.Class<WidgetTypewriter, engine::Behaviour>("WidgetTypewriter");
  typewriter.Method("ResetToBeginning", &WidgetTypewriter::ResetToBeginning)
      .Method("ResetToBeginning1", &WidgetTypewriter::ResetToBeginning1)
      .Method("Finish", &WidgetTypewriter::Finish)
      .Property("isActive", &WidgetTypewriter::isActive)
      .Property("charsPerSecond", &WidgetTypewriter::charsPerSecond);
  DelegateProperty(typewriter, "onFinished", &WidgetTypewriter::onFinished);

  using engine::WidgetInput;
  auto input = env.Class<WidgetInput, engine::Behaviour>("WidgetInput");
  input
      .Property(
          "value", [](const WidgetInput& self) { return self.value(); }, &WidgetInput::SetValue)
      .Property("characterLimit", &WidgetInput::characterLimit)
      .Method("Submit", &WidgetInput::Submit);
  // Each property holds its own member pointer, so the four lists are independent: setting
  // onSubmit to nil leaves onChange as it was.
  DelegateProperty(input, "onChange", &WidgetInput::onChange);
  DelegateProperty(input, "onSubmit", &WidgetInput::onSubmit);
  DelegateProperty(input, "onUpArrow", &WidgetInput::onUpArrow);
  DelegateProperty(input, "onDownArrow", &WidgetInput::onDownArrow);

  using engine::WidgetRoot;
  // pixelSizeAdjustment is read as a property and GetPixelSizeAdjustment is called as a method.
  // They bind separate C++ members, so don't assume that one can stand in for the other.
  env.Class<WidgetRoot, engine::Behaviour>("WidgetRoot")
      .Property("activeHeight", &WidgetRoot::activeHeight)
      .Property("pixelSizeAdjustment", &WidgetRoot::pixelSizeAdjustment)
      .Property("manualWidth", &WidgetRoot::manualWidth)
      .Property("manualHeight", &WidgetRoot::manualHeight)
      .Method("GetPixelSizeAdjustment", &WidgetRoot::GetPixelSizeAdjustment);
  env.Class<engine::WidgetCamera, engine::Behaviour>("WidgetCamera")
      .Property("eventReceiverMask", &engine::WidgetCamera::eventReceiverMask)
      .Property("cachedCamera", &engine::WidgetCamera::cachedCamera);
}

}  // namespace

void RegisterWidgetsLua(LuaEnv& env) {
  // Runs first so that materials, textures and cameras are already exported when the widget
  // classes expose members such as material and mainTexture. The tween export uses nothing from
  // the other two.
  ExportRendering(env);
  ExportTweens(env);
  ExportWidgets(env);
}
