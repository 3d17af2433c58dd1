/*
 * Builds one canvas with a settings panel, a levels panel and a pictures panel, renders it in an
 * offscreen window and saves two PNG files for a person to look at. BuildScene creates the widgets
 * through DefaultControls and positions most of them with Place, in units measured down and right
 * from the parent's corner. It hands back the dropdown, which the test needs again to open its
 * list for the second picture. The automatic checks cover just the presence and size of the files,
 * so a wrong colour or position has to be spotted by eye.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codec/image.h"
#include "engine/render/graphics.h"
#include "engine/render/shapes.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

using engine::Color;
using engine::Vec2;
using namespace ui_test;
using DC = ui::DefaultControls;
// The engine's own neutral look.
constexpr ui::ControlStyle kStyle;

namespace {

// Places `rt` with its upper-left corner at `topLeft` (reference units from
// the parent's upper-left corner, y down).
ui::RectTransform& Place(ui::RectTransform& rt, Vec2 topLeft) {
  // Anchors and pivot share the upper-left corner, so the anchored position is the plain offset
  // between the two corners. The UI's y axis points up, hence the sign change: {60, 90} is stored
  // as (60, -90).
  rt.SetAnchors(Vec2(0, 1), Vec2(0, 1));
  rt.SetPivot(Vec2(0, 1));
  rt.SetAnchoredPosition(Vec2(topLeft.x, -topLeft.y));
  return rt;
}
// Lets a control pointer be placed directly by looking up the RectTransform on its object. The
// result is dereferenced unchecked, so the control must sit on an object that has one.
template <class T>
ui::RectTransform& Place(T* control, Vec2 topLeft) {
  return Place(*control->gameObject().template GetComponent<ui::RectTransform>(), topLeft);
}

// The anchors span the panel's top edge, so a width delta of 0 means as wide as the panel, while
// 90 is the real height. With the pivot on top and an offset of -24 the title covers 24 to 114
// units below the edge, which is why the first controls in the panels start at 130.
ui::Text* Title(ui::RectTransform& panel, const std::string& text) {
  ui::Text* title = DC::CreateText(panel, text, 60);
  title->bold = true;
  ui::RectTransform& rt = title->rectTransform();
  rt.SetAnchors(Vec2(0, 1), Vec2(1, 1));
  rt.SetPivot(Vec2(0.5f, 1));
  rt.SetSizeDelta(Vec2(0, 90));
  rt.SetAnchoredPosition(Vec2(0, -24));
  return title;
}

// The size works as a plain width and height because Place gives the label a single-point anchor;
// with stretched anchors the same numbers would be added to the parent's size.
ui::Text* Label(ui::RectTransform& parent, const std::string& text, Vec2 topLeft, Vec2 size, int fontSize = 36) {
  ui::Text* label = DC::CreateText(parent, text, fontSize);
  label->rectTransform().SetSizeDelta(size);
  label->alignment = ui::TextAnchor::MiddleLeft;
  Place(label, topLeft);
  return label;
}

// Builds one screen with every widget, as a player would see it; returns
// its dropdown.
ui::Dropdown* BuildScene() {
  // The three panels fill x 60 to 660, 700 to 1260 and 1300 to 1880, with 40 units between
  // neighbours. Keep those gaps when changing a panel's width, as nothing here lays the panels out
  // automatically.
  ui::Canvas* canvas = DC::CreateCanvas("MainCanvas", 0, 0.5f);
  ui::RectTransform& root = canvas->rectTransform();

  // Sky, lighter toward the horizon.
  ui::Image* sky = DC::CreateImage(root);
  sky->SetColor(Color::FromHex(0x8FD0F2));
  sky->rectTransform().StretchToParent();
  ui::Image* glow = DC::CreateImage(root);
  glow->SetSprite(engine::Sprites::Get("shapes/gradient-v"));
  glow->SetColor(Color::FromHex(0xF2FBFF, 0.85f));
  // The anchors cover the full width and the lower 70% of the canvas. A zero size delta makes the
  // rectangle match them exactly.
  glow->rectTransform().SetAnchors(Vec2(0, 0), Vec2(1, 0.7f));
  glow->rectTransform().SetSizeDelta(Vec2(0));
  // Half a turn swaps the two ends of the vertical gradient.
  glow->transform().SetLocalEulerAngles({0, 0, 180});

  // Left: settings.
  ui::Image* settings = DC::CreatePanel(root, Vec2(600, 900));
  Place(settings, {60, 90});
  ui::RectTransform& s = settings->rectTransform();
  Title(s, "Settings");
  auto* group = s.gameObject().AddComponent<ui::ToggleGroup>();
  group->allowSwitchOff = true;
  ui::Toggle* music = DC::CreateToggle(s, "Music");
  Place(music, {60, 130});
  music->SetIsOn(true);
  ui::Toggle* sound = DC::CreateToggle(s, "Sound");
  Place(sound, {60, 225});
  Label(s, "Volume", {60, 320}, {200, 60});
  ui::Slider* volume = DC::CreateSlider(s, Vec2(480, 48));
  Place(volume, {60, 385});
  volume->SetValue(0.65f);
  Label(s, "Name", {60, 450}, {200, 60});
  ui::InputField* name = DC::CreateInputField(s, "Your name");
  Place(name, {40, 510});
  name->SetText("Jelly");
  name->ActivateInputField();  // shows the caret
  // Left without text on purpose, so the picture shows a placeholder next to the filled field
  // above.
  ui::InputField* empty = DC::CreateInputField(s, "Level code");
  Place(empty, {40, 630});
  ui::Dropdown* difficulty = DC::CreateDropdown(s, {"Easy", "Normal", "Hard"}, Vec2(520, 100));
  Place(difficulty, {40, 760});
  // Options count from 0, so 1 picks "Normal".
  difficulty->SetValue(1);

  // Middle: a list and a row of buttons.
  ui::Image* levels = DC::CreatePanel(root, Vec2(560, 900));
  Place(levels, {700, 90});
  ui::RectTransform& l = levels->rectTransform();
  Title(l, "Levels");
  ui::ScrollRect* list = DC::CreateScrollView(l, Vec2(480, 520));
  Place(list, {40, 130});
  const Color rows[] = {kStyle.positive, kStyle.primary, kStyle.accent};
  // Eight rows of 110 need at least 880 units in a view 520 high, so the picture shows a list that
  // is cut off by its viewport. The colours repeat every three rows: the eighth has i = 7, and 7 %
  // 3 = 1 gives the primary colour.
  for (int i = 0; i < 8; ++i) {
    ui::Button* b = DC::CreateButton(*list->content, "World 1-" + std::to_string(i + 1), rows[i % 3]);
    b->gameObject().AddComponent<ui::LayoutElement>()->preferredHeight = 110;
  }
  // A bare rectangle that exists just to hold the layout group. Its 480 units less two gaps of 16
  // leave 448 for the three buttons.
  ui::RectTransform* row = ui::RectTransform::Create("Row", &l);
  row->SetSizeDelta(Vec2(480, 120));
  Place(*row, {40, 690});
  auto* h = row->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  h->spacing = 16;
  DC::CreateButton(*row, "Play", kStyle.positive);
  DC::CreateButton(*row, "Shop", kStyle.accent);
  ui::Button* locked = DC::CreateButton(*row, "Soon", kStyle.primary);
  // Puts the disabled look in the picture beside two live buttons.
  locked->SetInteractable(false);
  ui::Scrollbar* bar = DC::CreateScrollbar(l, false, Vec2(24, 480));
  Place(bar, {40, 840});
  // This bar is not connected to the list above, so its handle size and value have to be given by
  // hand.
  bar->SetSize(0.35f);
  bar->SetValue(0.3f);

  // Right: pictures.
  ui::Image* art = DC::CreatePanel(root, Vec2(580, 900));
  Place(art, {1300, 90});
  ui::RectTransform& a = art->rectTransform();
  Title(a, "Pictures");
  ui::Image* sliced = DC::CreateImage(a, Vec2(240, 150));
  sliced->SetSprite(DC::ButtonSprite());
  // Slicing keeps the sprite's rounded corners in shape while its middle stretches to 240 by 150.
  sliced->type = ui::Image::Type::Sliced;
  sliced->SetColor(kStyle.accent);
  Place(sliced, {40, 130});
  ui::Image* tiled = DC::CreateImage(a, Vec2(240, 150));
  tiled->SetSprite(engine::Sprites::Get("shapes/star"));
  tiled->type = ui::Image::Type::Tiled;
  tiled->pixelsPerUnitMultiplier = 2.5f;
  tiled->SetColor(Color::FromHex(0xFFC83D));
  Place(tiled, {300, 130});

  Label(a, "Energy", {40, 300}, {200, 50});
  ui::Image* track = DC::CreateImage(a, Vec2(500, 48));
  track->SetSprite(engine::Sprites::Get("shapes/rounded"));
  track->type = ui::Image::Type::Sliced;
  track->SetColor(kStyle.track);
  Place(track, {40, 360});
  ui::Image* energy = DC::CreateImage(track->rectTransform(), Vec2(0));
  // The bar is a child of its track and inset by 4 on each side, so it measures 492 by 40. The
  // fill of 0.7 then covers about 344 units of the width. The zero size passed at creation is
  // replaced by this stretch.
  energy->rectTransform().StretchToParent(4, 4, 4, 4);
  energy->type = ui::Image::Type::Filled;
  energy->fillMethod = ui::Image::FillMethod::Horizontal;
  energy->fillAmount = 0.7f;
  energy->SetColor(kStyle.positive);

  ui::Image* tube = DC::CreateImage(a, Vec2(60, 160));
  tube->SetSprite(engine::Sprites::Get("shapes/rounded"));
  tube->type = ui::Image::Type::Sliced;
  tube->SetColor(kStyle.track);
  Place(tube, {40, 440});
  ui::Image* vertical = DC::CreateImage(tube->rectTransform(), Vec2(0));
  // Insets of 6 leave 48 by 148 inside the tube, so a fill of 0.45 rises about 67 units.
  vertical->rectTransform().StretchToParent(6, 6, 6, 6);
  vertical->type = ui::Image::Type::Filled;
  vertical->fillMethod = ui::Image::FillMethod::Vertical;
  vertical->fillAmount = 0.45f;
  vertical->SetColor(kStyle.primary);
  ui::Image* timerBack = DC::CreateImage(a, Vec2(160, 160));
  timerBack->SetSprite(engine::Sprites::Get("shapes/circle"));
  timerBack->SetColor(kStyle.track);
  Place(timerBack, {130, 440});
  // The dial is 20 units smaller than the circle behind it, which leaves a rim in the track
  // colour. A radial fill of 0.65 sweeps 234 of the 360 degrees, starting from the top.
  ui::Image* timer = DC::CreateImage(timerBack->rectTransform(), Vec2(140, 140));
  timer->SetSprite(engine::Sprites::Get("shapes/circle"));
  timer->type = ui::Image::Type::Filled;
  timer->fillMethod = ui::Image::FillMethod::Radial360;
  timer->fillOrigin = ui::Image::kRadialTop;
  timer->fillAmount = 0.65f;
  timer->SetColor(kStyle.accent);

  // A round portrait: a stencil mask over a picture.
  ui::Image* portrait = DC::CreateImage(a, Vec2(160, 160));
  portrait->SetSprite(engine::Sprites::Get("shapes/circle"));
  // The circle both cuts its children to shape and stays visible itself, as the cream ground of
  // the portrait.
  portrait->gameObject().AddComponent<ui::Mask>()->showMaskGraphic = true;
  portrait->SetColor(Color::FromHex(0xFFF3D6));
  Place(portrait, {330, 440});
  // Larger than the 160-unit circle, so that the picture's edge is formed by the mask and not by
  // its own square outline.
  ui::RawImage* picture = DC::CreateRawImage(portrait->rectTransform(), Vec2(200, 200));
  picture->texture = engine::Texture::FromImage(
      engine::Shapes::Gradient(64, 64, Color::FromHex(0x6CCB5F), Color::FromHex(0x4CB7F5), true));
  // Samples the full width of the texture but just the band from 0.1 to 0.9 of its height.
  picture->uvRect = engine::Rect{0, 0.1f, 1, 0.8f};
  ui::Image* star = DC::CreateImage(portrait->rectTransform(), Vec2(120, 120));
  star->SetSprite(engine::Sprites::Get("shapes/star"));
  star->SetColor(Color::FromHex(0xFFD84A));

  // Counters in a grid, with rich text.
  ui::RectTransform* grid = ui::RectTransform::Create("Counters", &a);
  grid->SetSizeDelta(Vec2(500, 220));
  Place(*grid, {40, 640});
  auto* g = grid->gameObject().AddComponent<ui::GridLayoutGroup>();
  // Two cells of 240 and a gap of 20 fill the grid's 500 units exactly, so the four counters wrap
  // into two rows. These take 100 + 16 + 100 = 216 of the 220 units available.
  g->cellSize = Vec2(240, 100);
  g->spacing = Vec2(20, 16);
  const char* counters[] = {"<b>1250</b> coins", "<color=#3F8FD8>12</color> DNA", "<b>3</b> vials",
                            "<color=#E0503A>5</color>/5 energy"};
  for (const char* c : counters) {
    ui::Image* chip = DC::CreateImage(*grid);
    chip->SetSprite(DC::FieldSprite());
    chip->type = ui::Image::Type::Sliced;
    chip->SetColor(kStyle.field);
    ui::Text* t = DC::CreateText(chip->rectTransform(), c, 36);
    t->rectTransform().StretchToParent(12, 8, 12, 8);
    // The chip leaves 216 by 84 units for the text. Best fit may choose a size from 20 to 40, so
    // the 36 passed above is not binding.
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 20;
    t->resizeTextMaxSize = 40;
  }
  return difficulty;
}

TEST(UiScreenshotTest, EveryWidgetOnOneCanvas) {
  testing_support::TestEngine t(Screen(1280, 720, engine::EngineConfig::Video::Offscreen));
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  ui::Dropdown* dropdown = BuildScene();
  t.Step(2);
  // Takes one picture. An older file is deleted first, otherwise a leftover from an earlier run
  // would satisfy the existence check. The request is served by the next step, so the step has to
  // come between request and check. A failed ASSERT leaves the lambda but not the test, so the
  // second picture is still attempted.
  auto shoot = [&](const char* name) {
    std::filesystem::path path = std::filesystem::current_path() / name;
    std::filesystem::remove(path);
    engine::Graphics::RequestScreenshot(path.string());
    t.Step();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a real picture, not a blank frame";
  };
  shoot("ui_widgets.png");
  // The same screen with the dropdown's list open over everything.
  dropdown->Show();
  t.Step();
  shoot("ui_widgets_dropdown.png");
}

}  // namespace
