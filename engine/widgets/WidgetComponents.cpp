/*
 * Binds the names used in content to the component types and their members.
 * RegisterWidgetComponents collects pointers to the private members of Widget once, and
 * RegisterWidget puts those shared fields on each widget type before the caller chains the type's
 * own. Components that are not widgets register directly. Enum fields carry a table from name to
 * value, either supplied by the class or written out here.
 */
#include "engine/widgets/WidgetComponents.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/widgets/WidgetAnchor.h"
#include "engine/widgets/WidgetBasicSprite.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetCollider.h"
#include "engine/widgets/WidgetEventListener.h"
#include "engine/widgets/WidgetInput.h"
#include "engine/widgets/WidgetLabel.h"
#include "engine/widgets/WidgetPanel.h"
#include "engine/widgets/WidgetRoot.h"
#include "engine/widgets/WidgetScrollView.h"
#include "engine/widgets/WidgetTypewriter.h"

namespace engine {
namespace {

// The members every widget authors; private to Widget, so the caller hands them in.
struct WidgetFields {
  // These are pointers to members, not values, so one set serves every class derived from Widget.
  // They name the stored members rather than the setters, so a rule kept in a setter, such as the
  // minimum size in SetWidth, is no part of the binding.
  int Widget::*depth;
  Color Widget::*color;
  int Widget::*width;
  int Widget::*height;
  Widget::Pivot Widget::*pivot;
  std::shared_ptr<Material> Widget::*material;
};

// Registers T with the fields common to all widgets and returns the builder, so the caller can go
// on adding fields to the same registration. T has to derive from Widget for the member pointers
// to apply to it.
template <class T>
ComponentRegistry::Builder<T> RegisterWidget(const WidgetFields& fields) {
  auto builder = ComponentRegistry::Register<T>();
  builder.Field("depth", fields.depth)
      .Field("color", fields.color)
      .Field("width", fields.width)
      .Field("height", fields.height)
      .Field("pivot", fields.pivot, Widget::PivotNames())
      .Field("material", fields.material);
  return builder;
}

}  // namespace

void RegisterWidgetComponents() {
  // Widget befriends this function but not the helper above, so the addresses of the private
  // members have to be taken here. The order must match the declaration of WidgetFields: depth,
  // color, width, height, pivot, material. Width and height are both int, so swapping them would
  // still compile.
  const WidgetFields widget{&Widget::m_depth,  &Widget::m_color, &Widget::m_width,
                            &Widget::m_height, &Widget::m_pivot, &Widget::m_material};
  RegisterWidget<Widget>(widget);
  RegisterWidget<WidgetLabel>(widget)
      .Field("text", &WidgetLabel::m_text)
      .Field("fontSize", &WidgetLabel::m_fontSize)
      .Field("supportEncoding", &WidgetLabel::supportEncoding)
      .Field("autoResizeBoxCollider", &WidgetLabel::autoResizeBoxCollider)
      .Field("mIgnoreBBCode", &WidgetLabel::mIgnoreBBCode)
      .Field("languageKeyID", &WidgetLabel::languageKeyID);
  using SpriteType = WidgetBasicSprite::Type;
  // One name table for the three sprite registrations below. As a named local it keeps its backing
  // array alive until the function ends, and the string views point at literals, which last for
  // the whole program.
  const std::initializer_list<std::pair<std::string_view, SpriteType>> spriteTypes = {
      {"Simple", SpriteType::Simple},
      {"Sliced", SpriteType::Sliced},
      {"Tiled", SpriteType::Tiled},
      {"Filled", SpriteType::Filled},
      {"Advanced", SpriteType::Advanced}};
  RegisterWidget<WidgetBasicSprite>(widget)
      .Field("type", &WidgetBasicSprite::type, spriteTypes)
      .Field("FillOffset", &WidgetBasicSprite::FillOffset);
  // The fields of WidgetBasicSprite are listed again for each derived type, as RegisterWidget adds
  // only those of Widget. A new authored field on the base sprite therefore has to be added in all
  // three places.
  RegisterWidget<WidgetSprite>(widget)
      .Field("type", &WidgetBasicSprite::type, spriteTypes)
      .Field("FillOffset", &WidgetBasicSprite::FillOffset)
      .Field("spriteName", &WidgetSprite::m_spriteName);
  // The texture itself is not a field here; it is given at run time through SetMainTexture.
  RegisterWidget<WidgetTexture>(widget)
      .Field("type", &WidgetBasicSprite::type, spriteTypes)
      .Field("FillOffset", &WidgetBasicSprite::FillOffset);

  ComponentRegistry::Register<WidgetPanel>()
      .Field("depth", &WidgetPanel::m_depth)
      .Field("renderQueue", &WidgetPanel::m_renderQueue, WidgetPanel::RenderQueueNames())
      .Field("startingRenderQueue", &WidgetPanel::m_startingRenderQueue)
      .Field("alpha", &WidgetPanel::m_alpha)
      .Field("clipping", &WidgetPanel::m_clipping, WidgetPanel::ClippingNames())
      .Field("baseClipRegion", &WidgetPanel::m_baseClipRegion)
      .Field("clipOffset", &WidgetPanel::m_clipOffset)
      .Field("clipSoftness", &WidgetPanel::m_clipSoftness);

  using Scaling = WidgetRoot::Scaling;
  ComponentRegistry::Register<WidgetRoot>()
      .Field("scalingStyle", &WidgetRoot::scalingStyle,
             {{"Flexible", Scaling::Flexible},
              {"Constrained", Scaling::Constrained},
              {"ConstrainedOnMobiles", Scaling::ConstrainedOnMobiles}})
      .Field("manualWidth", &WidgetRoot::manualWidth)
      .Field("manualHeight", &WidgetRoot::manualHeight)
      .Field("minimumHeight", &WidgetRoot::minimumHeight)
      .Field("maximumHeight", &WidgetRoot::maximumHeight)
      .Field("fitWidth", &WidgetRoot::fitWidth)
      .Field("fitHeight", &WidgetRoot::fitHeight);
  ComponentRegistry::Register<WidgetCamera>().Field("eventReceiverMask", &WidgetCamera::eventReceiverMask);
  ComponentRegistry::Register<WidgetCollider>()
      .Field("center", &WidgetCollider::center)
      .Field("size", &WidgetCollider::size);
  // It has no authored fields, but content can name the component only once its type is
  // registered.
  ComponentRegistry::Register<WidgetEventListener>();

  using Movement = WidgetScrollView::Movement;
  ComponentRegistry::Register<WidgetScrollView>().Field("movement", &WidgetScrollView::movement,
                                                        {{"Horizontal", Movement::Horizontal},
                                                         {"Vertical", Movement::Vertical},
                                                         {"Unrestricted", Movement::Unrestricted}});

  using Update = WidgetAnchor::AnchorUpdate;
  // The onAnchor handlers are left out because they are callbacks added at run time, not authored
  // data.
  ComponentRegistry::Register<WidgetAnchor>()
      .Field("updateAnchors", &WidgetAnchor::updateAnchors,
             {{"OnEnable", Update::OnEnable}, {"OnUpdate", Update::OnUpdate}, {"OnStart", Update::OnStart}})
      .Field("target", &WidgetAnchor::target)
      .Field("offset", &WidgetAnchor::offset)
      .Field("container", &WidgetAnchor::container);
  ComponentRegistry::Register<WidgetTypewriter>().Field("charsPerSecond", &WidgetTypewriter::charsPerSecond);
  ComponentRegistry::Register<WidgetInput>()
      .Field("label", &WidgetInput::label)
      .Field("characterLimit", &WidgetInput::characterLimit)
      .Field("defaultText", &WidgetInput::defaultText);
}

}  // namespace engine
