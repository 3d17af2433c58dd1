/*
 * Builds the recipe book and turns its pages. Build makes the boards, arrows and hint; InitBook
 * then fills the book with papers made from the live configuration, each with a front on the right
 * and a back on the left. `currentPaper_` says which spread is open, and ShowSpread turns it into
 * active pages. Arrows and swipes go through FlipNext and FlipPrevious to the Turn routine, while
 * SetCurrentPaper jumps without animation. Right pages read their recipe again in InitPage
 * whenever its state may have changed.
 */
#include "game/lab/recipes.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/text_localizer.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/lab/ui_character_controller.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr Color kPaper = Color(1.0f, 0.976f, 0.93f);
constexpr Color kPaperShade = Color(0.86f, 0.8f, 0.72f);
constexpr Color kCover = Color(0.55f, 0.36f, 0.62f);
// The time of a whole turn; folding away and opening take half each, 0.13 s.
constexpr float kTurnSeconds = 0.26f;

// The pointer leads into the configuration's own list, so look it up again for each use instead of
// storing it. A bad index or a missing configuration gives null.
const Recipe* LiveRecipe(int index) {
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config || index < 0 || index >= static_cast<int>(config->mRepices.size())) return nullptr;
  return &config->mRepices[static_cast<std::size_t>(index)];
}

// Only a comma closes a part, so "2,0,1,0,3," gives five parts and text after the last comma is
// not returned. An empty text gives no parts.
std::vector<std::string> SplitComposition(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == ',') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  return parts;
}

// One page: paper with a shade toward the spine. Right pages turn about
// their left edge, left pages about their right edge.
RectTransform* Page(RectTransform& book, const char* name, bool right, Vec2 size) {
  RectTransform* page = RectTransform::Create(name, &book);
  // The pivot lies on the spine edge, so Turn can fold a page toward the spine by scaling its x
  // alone.
  page->SetPivot(Vec2(right ? 0.0f : 1.0f, 0.5f));
  page->SetSizeDelta(size);
  page->SetAnchoredPosition(Vec2(0, 0));
  Image* sheet = engine::ui::DefaultControls::CreatePanel(*page, size, kPaper);
  sheet->gameObject().SetName("Sheet");
  sheet->rectTransform().StretchToParent();
  // Pointer events pass through the paper to the boards behind it, which catch the swipes.
  sheet->raycastTarget = false;
  Image* fold = LabArt::Layer(*page, "Fold", "shapes/gradient-h", Vec2(0), Vec2(60, size.y - 24), kPaperShade.WithAlpha(0.7f));
  fold->rectTransform().SetAnchors(Vec2(right ? 0.0f : 1.0f, 0.5f), Vec2(right ? 0.0f : 1.0f, 0.5f));
  fold->rectTransform().SetAnchoredPosition(Vec2(right ? 30.0f : -30.0f, 0));
  fold->transform().SetLocalEulerAngles(Vec3(0, 0, right ? 180.0f : 0.0f));
  // Where the page's content sits: its centre.
  RectTransform* content = RectTransform::Create("Content", page);
  content->SetSizeDelta(size);
  // The content is placed from the spine edge: on a page 400 wide its centre is at 200 on a right
  // page and at -200 on a left one.
  content->SetAnchoredPosition(Vec2(right ? size.x / 2 : -size.x / 2, 0));
  content->SetAnchors(Vec2(right ? 0.0f : 1.0f, 0.5f), Vec2(right ? 0.0f : 1.0f, 0.5f));
  return page;
}

// Works only on a page made by Page, which gives it the "Content" child; the result of the search
// is not checked.
RectTransform& ContentOf(RectTransform& page) { return *RectTransform::Of(page.transform().Find("Content")->gameObject()); }

void Ornament(RectTransform& parent, Vec2 at) {
  LabArt::Layer(parent, "Ornament", "shapes/rounded", at, Vec2(220, 6), LabArt::kInk.WithAlpha(0.15f))->type =
      Image::Type::Sliced;
  LabArt::Layer(parent, "OrnamentDot", "shapes/circle", at, Vec2(18), Color::FromHex(0x7B6CD9, 0.7f));
}

void BuildCover(RectTransform& page) {
  RectTransform& c = ContentOf(page);
  LabArt::Layer(c, "Glow", LabArt::kSoft, Vec2(0, 40), Vec2(360), Color(1, 0.9f, 0.6f, 0.5f));
  for (int i = 0; i < 5; ++i) {
    // The five vials stand at x = -120, -60, 0, 60 and 120, centred on the page.
    LabArt::VialIcon(c, i, Vec2(-120 + i * 60.0f, 60), 110);
  }
  Text* title = LabArt::Label(c, "Title", "ID_RECIPE_BOOK", 56, LabArt::kInk, Vec2(0, -90), Vec2(380, 80));
  LabArt::Bold(title);
  LabArt::Label(c, "Hint", "ID_RECIPE_BOOK_HINT", 30, LabArt::kInk.WithAlpha(0.7f), Vec2(0, -160), Vec2(360, 50));
  Ornament(c, Vec2(0, -210));
}

void BuildEnd(RectTransform& page) {
  RectTransform& c = ContentOf(page);
  LabArt::Layer(c, "Glow", LabArt::kSoft, Vec2(0, 40), Vec2(300), Color(0.75f, 0.7f, 1, 0.45f));
  LabArt::Layer(c, "Star", "shapes/star", Vec2(0, 50), Vec2(120), LabArt::kGold);
  LabArt::Bold(LabArt::Label(c, "Text", "ID_RECIPE_BOOK_END", 36, LabArt::kInk, Vec2(0, -80), Vec2(360, 60)));
  Ornament(c, Vec2(0, -140));
}

PageLeft* BuildLeft(RectTransform& page, const Recipe& recipe, int index) {
  RectTransform& c = ContentOf(page);
  // The component sits on the page object itself, where RenameBlobs looks for it.
  auto* left = page.gameObject().AddComponent<PageLeft>();
  left->recipeIndex = index;
  left->blobIndex = LabArt::Label(c, "Index", "", 34, LabArt::kInk.WithAlpha(0.6f), Vec2(0, 240), Vec2(200, 50));
  // Readers count from 1, so recipe index 0 is shown as "- 1 -".
  left->blobIndex->SetText("- " + std::to_string(index + 1) + " -");
  LabArt::Layer(c, "Spot", LabArt::kSoft, Vec2(0, 40), Vec2(330, 300), BlobLook::Of(recipe, index).body.WithAlpha(0.28f));
  RectTransform* stand = RectTransform::Create("CharacterPositioner", &c);
  stand->SetSizeDelta(Vec2(10));
  stand->SetAnchoredPosition(Vec2(0, -60));
  left->characterPositioner = stand;
  left->blob = UICharacterController::Create(recipe, index, *stand, 230);
  left->blobName = LabArt::Label(c, "Name", recipe.LocalizedNameKey(), 48, LabArt::kInk, Vec2(0, -120), Vec2(380, 64));
  LabArt::Bold(left->blobName.Get());
  RectTransform* energy = RectTransform::Create("Energy", &c);
  energy->SetAnchoredPosition(Vec2(0, -200));
  energy->SetSizeDelta(Vec2(200, 60));
  LabArt::EnergyIcon(*energy, Vec2(-34, 0), 54);
  left->energy = LabArt::Label(*energy, "Value", "", 44, LabArt::kInk, Vec2(24, 0), Vec2(80, 56));
  LabArt::Bold(left->energy.Get());
  left->energy->SetText(std::to_string(recipe.Energy));
  return left;
}

PageRight* BuildRight(RectTransform& page, int index, PageLeft* left) {
  RectTransform& c = ContentOf(page);
  auto* right = page.gameObject().AddComponent<PageRight>();
  right->recipeID = index;
  right->leftPage = left;
  LabArt::Bold(LabArt::Label(c, "Title", "ID_RECIPE_MIX", 40, LabArt::kInk, Vec2(0, 230), Vec2(380, 56)));
  Ornament(c, Vec2(0, 190));
  // The order must match the order of the parts in `resourcesCount`, since InitPage pairs them by
  // position; the third one is Black.
  engine::Handle<Text>* counts[] = {&right->Vial1, &right->Vial2, &right->Black, &right->Vial4, &right->Vial5};
  for (int i = 0; i < 5; ++i) {
    // The columns run from -150 to 150 in steps of 75, and each count stands under its vial.
    const float x = -150 + i * 75.0f;
    LabArt::Layer(c, "VialSpot", "shapes/circle", Vec2(x, 92), Vec2(66, 20), LabArt::kInk.WithAlpha(0.08f));
    LabArt::VialIcon(c, i, Vec2(x, 120), 100);
    *counts[i] = LabArt::Label(c, std::string("Count") + std::to_string(i + 1), "", 40, LabArt::kInk,
                               Vec2(x, 46), Vec2(70, 50));
    (*counts[i])->bold = true;
  }
  // Owned: a seal. Not owned: the padlock, the price and the unlock button.
  RectTransform* owned = RectTransform::Create("Owned", &c);
  owned->SetSizeDelta(Vec2(400, 260));
  owned->SetAnchoredPosition(Vec2(0, -120));
  LabArt::Layer(*owned, "SealRim", "shapes/star", Vec2(0, 20), Vec2(160), LabArt::Darker(Color::FromHex(0x6CCB5F), 0.7f));
  LabArt::Layer(*owned, "Seal", "shapes/circle", Vec2(0, 20), Vec2(110), Color::FromHex(0x6CCB5F));
  Image* tick = LabArt::Layer(*owned, "Tick", nullptr, Vec2(0, 20), Vec2(70), LabArt::kCream);
  tick->SetSprite(engine::ui::DefaultControls::CheckSprite());
  LabArt::Bold(LabArt::Label(*owned, "Text", "ID_RECIPE_OWNED", 34, LabArt::kInk, Vec2(0, -88), Vec2(380, 50)));
  // Mind the names: `lockedPage` holds the "Owned" panel with the seal, and `unlockedPage` holds
  // the "Locked" panel with the price and the unlock button.
  right->lockedPage = &owned->gameObject();

  RectTransform* locked = RectTransform::Create("Locked", &c);
  locked->SetSizeDelta(Vec2(400, 260));
  locked->SetAnchoredPosition(Vec2(0, -120));
  LabArt::Layer(*locked, "Shackle", "shapes/ring", Vec2(-110, 52), Vec2(54), Color::FromHex(0x8A86A0));
  LabArt::Layer(*locked, "Lock", "shapes/rounded", Vec2(-110, 24), Vec2(62, 50), Color::FromHex(0xF5B93A))->type =
      Image::Type::Sliced;
  LabArt::Layer(*locked, "Keyhole", "shapes/circle", Vec2(-110, 26), Vec2(12), LabArt::kInk);
  LabArt::DnaIcon(*locked, Vec2(40, 36), 70);
  right->Price = LabArt::Label(*locked, "Price", "", 52, LabArt::kInk, Vec2(110, 34), Vec2(110, 64));
  LabArt::Bold(right->Price.Get());
  engine::ui::Button* unlock =
      LabArt::Button(*locked, "UnlockButton", Color::FromHex(0xF5A23A), Vec2(0, -72), Vec2(300, 104), "ID_RECIPE_UNLOCK");
  engine::Handle<PageRight> self = right;
  // The listener stays for good, but the page goes when InitBook rebuilds the book, so the handle
  // is checked at each press.
  engine::Forever(unlock->onClick().Add([self] {
    if (self) self->Unlock();
  }));
  right->unlockButton = &unlock->gameObject();
  right->unlockedPage = &locked->gameObject();
  // Comes last because it fills the counts, the price and the two panels set above.
  right->InitPage();
  return right;
}

}  // namespace

// Writes the page from the live recipe. It can be called at any time to refresh the page, and
// leaves it as it is when the recipe can't be found.
void PageRight::InitPage() {
  const Recipe* recipe = LiveRecipe(recipeID);
  if (!recipe) return;
  const std::vector<std::string> parts = SplitComposition(recipe->resourcesCount);
  engine::Handle<Text> counts[] = {Vial1, Vial2, Black, Vial4, Vial5};
  for (int i = 0; i < 5; ++i) {
    if (!counts[i]) continue;
    // Parts that are missing count as "0": with "2,1," the last three vials show 0.
    const std::string value = i < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(i)] : "0";
    counts[i]->SetText(value);
    // Unused liquids are dimmed. The test compares text, so only exactly "0" is dimmed.
    counts[i]->SetColor(value == "0" ? LabArt::kInk.WithAlpha(0.3f) : LabArt::kInk);
  }
  if (Price) Price->SetText(std::to_string(recipe->maxRecipeSnippet));
  SetPageState(recipe->Owned());
}

void PageRight::SetPageState(bool owned) {
  if (lockedPage) lockedPage->SetActive(owned);
  // Reads the first panel's state back, so that just one of the two shows. Without that panel this
  // one is shown whatever `owned` says.
  if (unlockedPage) unlockedPage->SetActive(!(lockedPage && lockedPage->activeSelf()));
}

// After the tutorial the shop popup takes over and no DNA is spent here. During the tutorial the
// recipe is bought directly, without a popup.
void PageRight::Unlock() {
  LabSupport::ReportTutorialStep(27, "27_点击解锁黑豆");
  ConfigDatabase* config = ConfigDatabase::Instance();
  Profile* profile = LabSupport::profile();
  if (!config || recipeID < 0 || recipeID >= static_cast<int>(config->mRepices.size())) return;
  Recipe& recipe = config->mRepices[static_cast<std::size_t>(recipeID)];
  if (LabSupport::TutorialOver()) {
    // The popup gets the recipe's index and its price; this page's own `pageUnlocked` callback is
    // not called on this path.
    ScreenCalls::OpenPopup(ScreenIds::kShopPopup,
                          ValueTable{{"type", 8}, {"info", recipeID}, {"price", recipe.maxRecipeSnippet}});
  } else if (profile && profile->UseDNA(recipe.maxRecipeSnippet)) {
    // Reached only when UseDNA has succeeded. The count is filled to the recipe's maximum and
    // saved before `pageUnlocked` runs, so its listener finds the new state.
    recipe.SetActualRecipeFramgnet(recipe.maxRecipeSnippet);
    recipe.Save();
    if (pageUnlocked) pageUnlocked();
  }
  // Shows the recipe's state as it is now. A change made later through the popup appears at the
  // next InitPage, for example through ReinitPages.
  InitPage();
}

// Adds a single piece, saves it and draws the page again, so the seal appears as soon as the
// recipe reports that it is owned.
void PageRight::AddPieces() {
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!config || recipeID < 0 || recipeID >= static_cast<int>(config->mRepices.size())) return;
  Recipe& recipe = config->mRepices[static_cast<std::size_t>(recipeID)];
  recipe.SetActualRecipeFramgnet(recipe.ActualRecipeFramgnet() + 1);
  recipe.Save();
  InitPage();
}

// Makes only the frame and an empty "Pages" node. The book has no papers until InitBook runs, and
// the flip methods do nothing before that.
Recipes* Recipes::Build(RectTransform& parent, Vec2 size) {
  RectTransform* root = RectTransform::Create("Book", &parent);
  root->SetSizeDelta(size);
  auto* recipes = root->gameObject().AddComponent<Recipes>();
  // The boards, a little larger than the pages, and the spine.
  LabArt::Layer(*root, "Shadow", LabArt::kSoft, Vec2(0, -size.y / 2), Vec2(size.x * 1.05f, 80), Color(0.1f, 0.1f, 0.3f, 0.35f));
  Image* boards = engine::ui::DefaultControls::CreatePanel(*root, size + Vec2(40, 40), kCover);
  boards->gameObject().SetName("Boards");
  boards->raycastTarget = true;  // a swipe anywhere on the book turns it
  // The book as a whole can be pressed: the tutorial's step on it ends with
  // a press.
  root->gameObject().AddComponent<engine::ui::Button>()->targetGraphic = boards;
  LabArt::Layer(*root, "Spine", "shapes/rounded", Vec2(0), Vec2(34, size.y + 36), LabArt::Darker(kCover, 0.75f))->type =
      Image::Type::Sliced;
  RectTransform* pages = RectTransform::Create("Pages", root);
  pages->SetSizeDelta(size);
  // InitBook takes the page size from this node: half its width and its full height.
  recipes->book = pages;
  // Created after the pages node, so its shadow falls over the pages at the spine.
  LabArt::Layer(*root, "Gutter", LabArt::kSoft, Vec2(0), Vec2(60, size.y - 10), Color(0.4f, 0.3f, 0.3f, 0.25f));

  // Corner arrows.
  engine::Handle<Recipes> self = recipes;
  // One pass makes each arrow, mirrored about the spine. `next` is captured by value because the
  // loop variable is gone by the time of a press.
  for (bool next : {false, true}) {
    engine::ui::Button* arrow = LabArt::Button(*root, next ? "NextPage" : "PreviousPage", Color::FromHex(0x7B6CD9),
                                               Vec2((size.x / 2 - 20) * (next ? 1 : -1), -size.y / 2 + 10), Vec2(96));
    Image* glyph = LabArt::Layer(LabArt::Face(*arrow), "Arrow", "shapes/triangle", Vec2(0, 4), Vec2(36, 34), LabArt::kCream);
    glyph->transform().SetLocalEulerAngles(Vec3(0, 0, next ? -90.0f : 90.0f));
    engine::Forever(arrow->onClick().Add([self, next] {
      if (!self) return;
      if (next) {
        self->FlipNext();
      } else {
        self->FlipPrevious();
      }
    }));
  }
  RectTransform* hint = RectTransform::Create("FlipTutorial", root);
  hint->SetSizeDelta(Vec2(260, 70));
  hint->SetAnchoredPosition(Vec2(size.x / 4, -size.y / 2 - 10));
  // The hint overlaps the book's lower edge and must not catch a swipe that starts there.
  engine::ui::DefaultControls::CreatePanel(*hint, Vec2(260, 70), Color::FromHex(0xFFF1B8))->raycastTarget = false;
  LabArt::Bold(LabArt::Label(*hint, "Text", "ID_RECIPE_SWIPE", 30, LabArt::kInk, Vec2(0, 0), Vec2(240, 56)));
  recipes->flipTutorial = &hint->gameObject();
  return recipes;
}

// A player who has already turned at least three times doesn't see the hint.
void Recipes::Start() {
  if (flipTutorial && ProtectedPlayerPrefs::GetInt(kFlipsKey, 0) > 2) flipTutorial->SetActive(false);
}

// Rebuilds the whole book from the live configuration, so it can be called again when the recipes
// change. For n recipes it makes n + 1 papers: with 3 recipes, paper 0 has the cover and recipe
// 0's left page, paper 1 has recipe 0's right page and recipe 1's left page, and paper 3 ends with
// the closing page.
void Recipes::InitBook() {
  for (auto& paper : papers_) {
    for (auto* page : {paper.front.Get(), paper.back.Get()}) {
      if (page) engine::Destroy(&page->gameObject());
    }
  }
  // Both lists point at the pages just destroyed, so they are emptied even when the method then
  // returns without building.
  papers_.clear();
  rightPages.clear();
  ConfigDatabase* config = ConfigDatabase::Instance();
  if (!book || !config) return;
  const int n = static_cast<int>(config->mRepices.size());
  const Vec2 pageSize(book->rect().width / 2, book->rect().height);
  PageLeft* previous = nullptr;
  for (int i = 0; i <= n; ++i) {
    Paper paper;
    RectTransform* front = Page(*book, i == 0 ? "FirstPage" : "PageRight", true, pageSize);
    if (i == 0) {
      BuildCover(*front);
    } else {
      // `previous` is the left page made in the pass before, for the same recipe i - 1, which lies
      // opposite this one in the open book.
      rightPages.push_back(BuildRight(*front, i - 1, previous));
    }
    RectTransform* back = Page(*book, i == n ? "LastPage" : "PageLeft", false, pageSize);
    if (i == n) {
      BuildEnd(*back);
    } else {
      previous = BuildLeft(*back, config->mRepices[static_cast<std::size_t>(i)], i);
    }
    paper.front = front;
    paper.back = back;
    papers_.push_back(paper);
  }
  // Opens at the first recipe, which is spread 1. With no recipes there is only paper 0, and the
  // book opens at its cover.
  currentPaper_ = std::min(1, paperCount() - 1);
  // New pages are not yet hidden; this leaves only the open spread active.
  ShowSpread();
}

void Recipes::ReinitPages() {
  for (auto& page : rightPages) {
    if (page) page->InitPage();
  }
}

// Used to put the names into the current language without rebuilding the book. The last paper's
// back has no PageLeft and is skipped.
void Recipes::RenameBlobs() {
  // Each left page knows its own recipe, whatever the order of the book's
  // children.
  for (auto& paper : papers_) {
    PageLeft* left = paper.back ? paper.back->gameObject().GetComponent<PageLeft>() : nullptr;
    const Recipe* recipe = left ? LiveRecipe(left->recipeIndex) : nullptr;
    if (recipe && left->blobName) left->blobName->SetText(LabSupport::Localized(recipe->LocalizedNameKey()));
  }
}

// Counts the turn in the saved preferences; the third one hides the hint, with the same limit as
// Start. Jumps through SetCurrentPaper are not counted.
void Recipes::BookFliped() {
  const int flips = ProtectedPlayerPrefs::GetInt(kFlipsKey, 0) + 1;
  ProtectedPlayerPrefs::SetInt(kFlipsKey, flips);
  if (flips > 2 && flipTutorial) flipTutorial->SetActive(false);
}

// Gives null for a number outside the book and for paper 0, whose front is the cover and has no
// PageRight.
PageRight* Recipes::RightPageOfPaper(int k) const {
  if (k < 0 || k >= paperCount() || !papers_[static_cast<std::size_t>(k)].front) return nullptr;
  return papers_[static_cast<std::size_t>(k)].front->gameObject().GetComponent<PageRight>();
}

void Recipes::SetCurrentPaper(int k) {
  // The upper limit is paperCount(), not one less: there is one more spread than there are papers,
  // since the last shows only a back.
  currentPaper_ = std::clamp(k, 0, paperCount());
  ShowSpread();
  onFlip_.Raise();
}

// Spread k is the back of paper k - 1 on the left and the front of paper k on the right. Spread 0
// therefore shows the cover alone, and spread paperCount() the closing page alone. The scales are
// reset because a turn leaves its pages squeezed.
void Recipes::ShowSpread() {
  for (int i = 0; i < paperCount(); ++i) {
    Paper& paper = papers_[static_cast<std::size_t>(i)];
    if (paper.front) {
      paper.front->gameObject().SetActive(i == currentPaper_);
      paper.front->transform().SetLocalScale(Vec3(1));
    }
    if (paper.back) {
      paper.back->gameObject().SetActive(i == currentPaper_ - 1);
      paper.back->transform().SetLocalScale(Vec3(1));
    }
  }
}

void Recipes::FlipNext() {
  // A press during a turn is dropped, not queued. An inactive book is left alone, as its routine
  // could not play.
  if (turning_ || currentPaper_ >= paperCount() || !gameObject().activeInHierarchy()) return;
  StartRoutine(Turn(currentPaper_, currentPaper_ + 1));
}

void Recipes::FlipPrevious() {
  if (turning_ || currentPaper_ <= 0 || !gameObject().activeInHierarchy()) return;
  StartRoutine(Turn(currentPaper_, currentPaper_ - 1));
}

// Plays one turn between neighbouring spreads. The callers' range checks keep the paper index
// valid: `from` is below paperCount() going forward, and `to` is at least 0 going back.
engine::Routine Recipes::Turn(int from, int to) {
  turning_ = true;
  const bool forward = to > from;
  // Forward, paper `from` turns: its front folds away to the spine and its
  // back opens on the left over the old left page. Back, paper `to` turns
  // the other way.
  Paper& turning = papers_[static_cast<std::size_t>(forward ? from : to)];
  RectTransform* first = forward ? turning.front.Get() : turning.back.Get();
  RectTransform* second = forward ? turning.back.Get() : turning.front.Get();
  // The page that the turning one uncovers. At either end of the book there is none, for example
  // going forward to the closing page.
  RectTransform* under = forward ? (to < paperCount() ? papers_[static_cast<std::size_t>(to)].front.Get() : nullptr)
                                 : (to - 1 >= 0 ? papers_[static_cast<std::size_t>(to - 1)].back.Get() : nullptr);
  // The routine waits across frames and InitBook may destroy the pages meanwhile, so handles are
  // used from here on.
  engine::Handle<RectTransform> a = first, b = second;
  // Switched on before the fold starts, so that the next page is already visible behind the
  // narrowing one.
  if (under) under->gameObject().SetActive(true);
  if (a) a->transform().SetAsLastSibling();
  for (float t = 0; t < kTurnSeconds / 2; t += engine::Time::deltaTime()) {
    // The width falls from 1 to 0 in the first half: after 0.065 s of 0.13 s it is 0.5.
    if (a) a->transform().SetLocalScale(Vec3(1 - t / (kTurnSeconds / 2), 1, 1));
    co_await engine::NextFrame{};
  }
  if (a) a->gameObject().SetActive(false);
  if (b) {
    b->gameObject().SetActive(true);
    // The opening page must lie over the old page on its side, which stays active until
    // ShowSpread.
    b->transform().SetAsLastSibling();
  }
  for (float t = 0; t < kTurnSeconds / 2; t += engine::Time::deltaTime()) {
    if (b) b->transform().SetLocalScale(Vec3(t / (kTurnSeconds / 2), 1, 1));
    co_await engine::NextFrame{};
  }
  // The number changes only now, so during the animation `currentPaper_` still names the old
  // spread.
  currentPaper_ = to;
  ShowSpread();
  // Cleared before the event is raised, so a listener may start the next turn.
  turning_ = false;
  BookFliped();
  onFlip_.Raise();
}

void Recipes::OnBeginDrag(engine::ui::PointerEventData&) { dragX_ = 0; }

// Adds up the horizontal movement, so a swipe that goes back on itself cancels out.
void Recipes::OnDrag(engine::ui::PointerEventData& e) { dragX_ += e.delta.x; }

void Recipes::OnEndDrag(engine::ui::PointerEventData&) {
  // A swipe to the left turns forward, as a page is pulled from the right.
  if (dragX_ < -60) FlipNext();
  // Movements of up to 60 either way turn nothing, which keeps a slightly shaky press from
  // flipping the page.
  if (dragX_ > 60) FlipPrevious();
  dragX_ = 0;
}

}  // namespace game
