/*
 * Exercises a grid of item codes together with its links, each leading from an anchor cell to a
 * child position. Rows and Links turn the two halves of that state into text, so a test can
 * compare a whole grid or link set after an edit. The cases go from single cells through resizing,
 * copying, pasting and filling to sharing and byte forms, and much of what they pin down is when
 * an edit keeps, moves or drops a link. A last test covers the packing of colours into 16 bits.
 */
#include "game/level/vrel_atlas.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/level/atlas_links.h"
#include "game/level/color565.h"

using game::AtlasPosition;
using game::ItemType;
using game::VrelAtlas;
using testing::ElementsAre;
using testing_support::Links;

namespace {

// Rows from the top, one character per cell: '.' Null, '#' Ground, 'p' Platform.
std::vector<std::string> Rows(const VrelAtlas& atlas) {
  std::vector<std::string> rows;
  // y grows upwards, so the top row is the last one and has to be visited first.
  for (int y = atlas.Height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < atlas.Width(); ++x) {
      ItemType t = atlas.Item(x, y);
      // Other codes become '?', so an unexpected item shows in a failed comparison instead of
      // passing for an empty cell.
      row += t == ItemType::Null ? '.' : t == ItemType::Ground ? '#' : t == ItemType::Platform ? 'p' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(VrelAtlasTest, ReadsOutsideTheGridAsNullAndTheIndexerRefusesThem) {
  VrelAtlas atlas(4, 3);
  atlas.FillAtlasRect(0, 0, 4, 3, ItemType::Ground);
  EXPECT_EQ(atlas.GetAtlasItem(-1, 0), ItemType::Null);
  EXPECT_EQ(atlas.GetAtlasItem(4, 0), ItemType::Null);
  EXPECT_EQ(atlas.GetAtlasItem(0, 3), ItemType::Null);
  EXPECT_EQ(atlas.GetAtlasItem(3, 2), ItemType::Ground);
  EXPECT_THROW(atlas.Item(4, 0), std::out_of_range);
  EXPECT_THROW(atlas.Item(0, -1), std::out_of_range);

  // Cell (0, 0) has no cells to its left or below; those sides read as Null and stay out of the
  // mask, which leaves Right and Top.
  auto corner = atlas.GetAtlasNeighbors(0, 0);
  EXPECT_EQ(corner.left, ItemType::Null);
  EXPECT_EQ(corner.bottom, ItemType::Null);
  EXPECT_EQ(corner.right, ItemType::Ground);
  EXPECT_EQ(corner.top, ItemType::Ground);
  EXPECT_EQ(corner.GetSimilarNeighbors(ItemType::Ground), game::Right | game::Top);
  auto far = atlas.GetAtlasNeighbors(3, 2);
  EXPECT_EQ(far.GetSimilarNeighbors(ItemType::Ground), game::Left | game::Bottom);
}

// The return value tells whether the cell changed. Writing the same code or writing outside the
// grid gives false and leaves links alone; a new code gives true and removes the link anchored
// there.
TEST(VrelAtlasTest, SetAtlasItemDropsTheLinkOnlyWhenTheCodeChanges) {
  VrelAtlas atlas(10, 4);
  atlas.SetAtlasItem(1, 1, ItemType::PlatformThrowUp);
  atlas.SetLinkedAtlasPosition(1, 1, AtlasPosition{6, 1});
  EXPECT_FALSE(atlas.SetAtlasItem(1, 1, ItemType::PlatformThrowUp));
  EXPECT_THAT(Links(atlas), ElementsAre("1,1->6,1"));
  EXPECT_FALSE(atlas.SetAtlasItem(10, 1, ItemType::Ground));
  EXPECT_TRUE(atlas.SetAtlasItem(1, 1, ItemType::Ground));
  EXPECT_TRUE(Links(atlas).empty());
}

TEST(VrelAtlasTest, LinksAreHeldByReferenceAndDeletedOnlyByTheirAnchor) {
  VrelAtlas atlas(10, 4);
  atlas.SetLinkedAtlasPosition(2, 0, AtlasPosition{5, 0});
  // The result refers to the stored position itself, not to a copy, so writing x = 7 through it
  // changes what the atlas reports.
  auto child = atlas.GetLinkedAtlasPosition(2, 0);
  child->x = 7;  // the child item moved
  EXPECT_THAT(Links(atlas), ElementsAre("2,0->7,0"));
  // A second link on the same anchor replaces the first, so the count stays at 1.
  atlas.SetLinkedAtlasPosition(2, 0, AtlasPosition{8, 1});
  EXPECT_EQ(atlas.LinkedAtlasPositionCount(), 1);
  atlas.DelLinkedAtlasPosition(8, 1);  // the child's cell, not an anchor
  EXPECT_EQ(atlas.LinkedAtlasPositionCount(), 1);
  atlas.DelLinkedAtlasPosition(2, 0);
  EXPECT_EQ(atlas.GetLinkedAtlasPosition(2, 0), nullptr);
}

TEST(VrelAtlasTest, KeyPutsXInTheHighHalfAndYAsUnsigned) {
  EXPECT_EQ(VrelAtlas::Key(3, 5), (3LL << 32) | 5);
  // y must enter the key as an unsigned 32-bit value. A sign-extended -1 would fill the high half
  // with ones too and destroy x, which is 0 here.
  EXPECT_EQ(VrelAtlas::Key(0, -1), 0xFFFFFFFFLL);
  AtlasPosition p = VrelAtlas::FromKey(VrelAtlas::Key(-2, -3));
  EXPECT_EQ(p.x, -2);
  EXPECT_EQ(p.y, -3);
}

TEST(VrelAtlasTest, ResizeKeepingValuesDropsLinksWhoseChildFallsOutside) {
  VrelAtlas atlas(40, 10);
  atlas.FillAtlasRect(0, 0, 40, 10, ItemType::Ground);
  atlas.SetLinkedAtlasPosition(1, 1, AtlasPosition{35, 1});  // child goes
  atlas.SetLinkedAtlasPosition(35, 2, AtlasPosition{5, 2});  // anchor outside, child inside: stays
  atlas.SetLinkedAtlasPosition(2, 2, AtlasPosition{3, 9});   // child row goes
  // Only the child decides whether a link survives: x 35 is past the last column, 31, and y 9 is
  // past the last row, 7. The link anchored at (35, 2) stays because its child (5, 2) still fits.
  atlas.Resize(32, 8, true);
  EXPECT_EQ(atlas.Width(), 32);
  EXPECT_EQ(atlas.Height(), 8);
  // A rectangle of zero size counts as empty even though the cell at its corner holds Ground.
  EXPECT_TRUE(atlas.IsAtlasRectEmpty(0, 0, 0, 0));
  EXPECT_FALSE(atlas.IsAtlasRectEmpty(31, 7, 1, 1));
  EXPECT_THAT(Links(atlas), ElementsAre("35,2->5,2"));

  // Growing again does not bring back what was cut off: columns 32 and 33 and row 8 held Ground
  // before the shrink and are Null now.
  atlas.Resize(34, 9, true);
  EXPECT_EQ(atlas.Item(31, 7), ItemType::Ground);
  EXPECT_TRUE(atlas.IsAtlasRectEmpty(32, 0, 2, 9));
  EXPECT_TRUE(atlas.IsAtlasRectEmpty(0, 8, 34, 1));
}

TEST(VrelAtlasTest, ResizeWithoutKeepingValuesEmptiesCellsAndLinks) {
  VrelAtlas atlas(4, 4);
  atlas.FillAtlasRect(0, 0, 4, 4, ItemType::Ground);
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{1, 1});
  atlas.Resize(6, 5, false);
  EXPECT_TRUE(atlas.IsAtlasRectEmpty(0, 0, 6, 5));
  EXPECT_EQ(atlas.LinkedAtlasPositionCount(), 0);
}

TEST(VrelAtlasTest, CopyAtlasRectGrowsToHoldLinkedChildren) {
  VrelAtlas atlas(20, 5);
  atlas.SetAtlasItem(4, 1, ItemType::PlatformThrowUp);
  atlas.SetLinkedAtlasPosition(4, 1, AtlasPosition{9, 1});
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{1, 1});  // anchor outside the rectangle
  // Child (9, 1) lies at (5, 0) relative to the corner (4, 1), so the copy widens from 3 to 6
  // columns to contain it. The height stays 2.
  VrelAtlas copy = atlas.CopyAtlasRect(4, 1, 3, 2);
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_EQ(copy.Item(0, 0), ItemType::PlatformThrowUp);
  EXPECT_THAT(Links(copy), ElementsAre("0,0->5,0"));
  // The requested rectangle itself must fit: 18 + 3 is 21, one more than the width.
  EXPECT_THROW(atlas.CopyAtlasRect(18, 0, 3, 1), std::out_of_range);
}

TEST(VrelAtlasTest, CopyAtlasRectDoesNotGrowForChildrenLeftOrBelow) {
  VrelAtlas atlas(20, 5);
  atlas.SetLinkedAtlasPosition(5, 2, AtlasPosition{1, 0});
  // Relative to the corner (4, 2) the child (1, 0) becomes (-3, -2). The link is kept with
  // negative coordinates, and the size stays as requested.
  VrelAtlas copy = atlas.CopyAtlasRect(4, 2, 2, 2);
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_THAT(Links(copy), ElementsAre("1,0->-3,-2"));
}

TEST(VrelAtlasTest, PasteTreatsNullAsTransparentAndSkipsCellsOutside) {
  VrelAtlas target(5, 3);
  target.FillAtlasRect(0, 0, 5, 3, ItemType::Platform);
  target.SetLinkedAtlasPosition(4, 1, AtlasPosition{0, 0});
  VrelAtlas stamp(2, 2);
  stamp.SetAtlasItem(0, 0, ItemType::Ground);
  stamp.SetAtlasItem(1, 0, ItemType::Ground);
  stamp.SetAtlasItem(0, 1, ItemType::Ground);  // (1, 1) stays Null
  stamp.SetLinkedAtlasPosition(0, 0, AtlasPosition{1, 1});
  // Stamp cells (0, 0), (1, 0) and (0, 1) land on (3, 1), (4, 1) and (3, 2). The Null at (1, 1)
  // would fall on (4, 2), which therefore keeps its Platform.
  target.PasteAtlasRect(3, 1, stamp);
  EXPECT_THAT(Rows(target), ElementsAre("ppp#p", "ppp##", "ppppp"));
  // The stamp's link lands in target coordinates; (4, 1) was overwritten
  // by a cell without a link, so its link went.
  EXPECT_THAT(Links(target), ElementsAre("3,1->4,2"));
}

TEST(VrelAtlasTest, PasteDropsALinkWhoseChildWouldLandOutside) {
  VrelAtlas target(6, 3);
  target.SetLinkedAtlasPosition(1, 1, AtlasPosition{2, 2});
  target.SetLinkedAtlasPosition(5, 0, AtlasPosition{0, 0});
  VrelAtlas stamp(1, 1);
  stamp.SetAtlasItem(0, 0, ItemType::PlatformThrowUp);
  // Adding the paste position to the child gives (-1, 1), (6, 0), (3, 3) and (5, 2). In a 6 by 3
  // grid the first three are outside, past the left, right and top edges in turn.
  for (auto [x, y, child] : {std::tuple{1, 1, AtlasPosition{-2, 0}}, std::tuple{5, 0, AtlasPosition{1, 0}},
                             std::tuple{3, 2, AtlasPosition{0, 1}}, std::tuple{2, 0, AtlasPosition{3, 2}}}) {
    // Reuses the stamp's single anchor, so each round replaces the link of the one before.
    stamp.SetLinkedAtlasPosition(0, 0, child);
    target.PasteAtlasRect(x, y, stamp);
  }
  // The spring lands in every case; only the last link stays in the grid,
  // and the cells pasted over lost their own links.
  EXPECT_EQ(target.Item(1, 1), ItemType::PlatformThrowUp);
  EXPECT_EQ(target.Item(5, 0), ItemType::PlatformThrowUp);
  EXPECT_THAT(Links(target), ElementsAre("2,0->5,2"));
}

TEST(VrelAtlasTest, ACopiedSpringPastesWithItsTargetWhereverItSat) {
  VrelAtlas level(30, 6);
  level.SetAtlasItem(7, 2, ItemType::PlatformThrowUp);
  level.SetLinkedAtlasPosition(7, 2, AtlasPosition{11, 4});
  // The spring sits in the copy's third column and second row.
  VrelAtlas copy = level.CopyAtlasRect(5, 1, 3, 2);
  ASSERT_THAT(Links(copy), ElementsAre("2,1->6,3"));
  // The copy's link 2,1->6,3 moves by (15, 0) and becomes 17,1->21,3. The original spring lies
  // outside the pasted area and keeps its own link.
  level.PasteAtlasRect(15, 0, copy);
  EXPECT_EQ(level.Item(17, 1), ItemType::PlatformThrowUp);
  EXPECT_THAT(Links(level), ElementsAre("7,2->11,4", "17,1->21,3"));
}

// Unlike a resize, this checks both ends of a link. Two of the dropped links have the child
// outside, at x 4 and at y -1, and two have the anchor outside, at x 4 and at y 3.
TEST(VrelAtlasTest, DropLinksOutsideKeepsOnlyLinksWithinTheGrid) {
  VrelAtlas atlas(4, 3);
  for (auto [anchor, child] : {std::pair{AtlasPosition{0, 0}, AtlasPosition{3, 2}},
                               std::pair{AtlasPosition{3, 2}, AtlasPosition{0, 0}},
                               std::pair{AtlasPosition{1, 1}, AtlasPosition{4, 1}},
                               std::pair{AtlasPosition{2, 1}, AtlasPosition{2, -1}},
                               std::pair{AtlasPosition{4, 0}, AtlasPosition{1, 1}},
                               std::pair{AtlasPosition{1, 3}, AtlasPosition{1, 1}}}) {
    atlas.SetLinkedAtlasPosition(anchor.x, anchor.y, child);
  }
  auto dropped = atlas.DropLinksOutside();
  EXPECT_THAT(Links(atlas), ElementsAre("0,0->3,2", "3,2->0,0"));
  // The removed pairs are handed back to the caller; as text they can be compared in one go, order
  // included.
  std::vector<std::string> gone;
  for (const auto& [a, c] : dropped) {
    gone.push_back(std::to_string(a.x) + "," + std::to_string(a.y) + "->" + std::to_string(c.x) + "," +
                   std::to_string(c.y));
  }
  EXPECT_THAT(gone, ElementsAre("1,1->4,1", "1,3->1,1", "2,1->2,-1", "4,0->1,1"));
}

// The stamp's cell (1, 1) is Null, so the target cell is not written and its link survives. A cell
// with an item but no link would have removed it.
TEST(VrelAtlasTest, PasteUnderANullCellKeepsTheTargetsLink) {
  VrelAtlas target(4, 4);
  target.SetLinkedAtlasPosition(1, 1, AtlasPosition{2, 2});
  VrelAtlas stamp(2, 2);
  stamp.SetAtlasItem(0, 0, ItemType::Ground);
  target.PasteAtlasRect(0, 0, stamp);
  EXPECT_THAT(Links(target), ElementsAre("1,1->2,2"));
}

TEST(VrelAtlasTest, FillAtlasFillsTheFourConnectedRegionOnly) {
  VrelAtlas atlas(6, 4);
  // An L of ground with a diagonal neighbour at (3, 2) and a link inside.
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {3, 1}}) atlas.SetAtlasItem(x, y, ItemType::Ground);
  atlas.SetLinkedAtlasPosition(2, 0, AtlasPosition{5, 3});
  // Filling a region with the code it already has reports false, as there is nothing to change.
  EXPECT_FALSE(atlas.FillAtlas(0, 0, ItemType::Ground));
  EXPECT_TRUE(atlas.FillAtlas(0, 0, ItemType::Platform));
  // The Ground at (3, 1) touches the L only at the corner of (2, 0), so the fill does not reach
  // it.
  EXPECT_THAT(Rows(atlas), ElementsAre("......", "p.....", "p..#..", "ppp..."));
  // The seed had no link, so the link of a filled cell stays.
  EXPECT_THAT(Links(atlas), ElementsAre("2,0->5,3"));

  // Filling the empty region from a seed with a link drops the region's links.
  atlas.SetLinkedAtlasPosition(5, 0, AtlasPosition{1, 1});
  atlas.SetLinkedAtlasPosition(4, 3, AtlasPosition{0, 0});
  // The region's links at (5, 0) and (4, 3) go. The one at (2, 0) stays because its anchor is a
  // Platform cell outside the region, even though its child (5, 3) lies inside.
  EXPECT_TRUE(atlas.FillAtlas(5, 0, ItemType::Ground));
  EXPECT_THAT(Rows(atlas), ElementsAre("######", "p#####", "p#####", "ppp###"));
  EXPECT_THAT(Links(atlas), ElementsAre("2,0->5,3"));
}

TEST(VrelAtlasTest, FillAtlasReachesEveryCellOfAWindingRegion) {
  // A comb: the fill has to turn back through each tooth.
  VrelAtlas atlas(7, 5);
  atlas.FillAtlasRect(0, 0, 7, 5, ItemType::Ground);
  // Columns 1 and 5 are cleared from row 1 up, column 3 from row 0 to row 3. The Ground left over
  // is a single winding path that crosses at the bottom, then the top, then the bottom again.
  for (int x = 1; x < 7; x += 2) atlas.FillAtlasRect(x, x % 4 == 1 ? 1 : 0, 1, 4, ItemType::Null);
  EXPECT_TRUE(atlas.FillAtlas(0, 0, ItemType::Platform));
  EXPECT_THAT(Rows(atlas), ElementsAre("p.ppp.p", "p.p.p.p", "p.p.p.p", "p.p.p.p", "ppp.ppp"));
}

TEST(VrelAtlasTest, CloneIsDeepAndSetShares) {
  VrelAtlas atlas(4, 2);
  atlas.SetLinkedAtlasPosition(0, 0, AtlasPosition{1, 0});
  VrelAtlas clone = atlas.Clone();
  clone.SetAtlasItem(0, 1, ItemType::Ground);
  // Link positions are held by reference, so a clone needs its own copies of them; otherwise this
  // write would move the child in the original.
  clone.GetLinkedAtlasPosition(0, 0)->x = 3;
  clone.SetLinkedAtlasPosition(1, 1, AtlasPosition{2, 1});
  EXPECT_EQ(atlas.Item(0, 1), ItemType::Null);
  EXPECT_THAT(Links(atlas), ElementsAre("0,0->1,0"));

  VrelAtlas shared(1, 1);
  // Set takes over the size as well, so the 1 by 1 atlas becomes 4 wide. From here on cells and
  // links written through either atlas belong to both.
  shared.Set(atlas);
  EXPECT_EQ(shared.Width(), 4);
  shared.SetAtlasItem(2, 1, ItemType::Ground);
  shared.SetLinkedAtlasPosition(3, 1, AtlasPosition{3, 0});
  EXPECT_EQ(atlas.Item(2, 1), ItemType::Ground);
  EXPECT_THAT(Links(atlas), ElementsAre("0,0->1,0", "3,1->3,0"));
}

TEST(VrelAtlasTest, CellBytesAreRowMajorOutAndEitherOrderIn) {
  VrelAtlas atlas(2, 2);
  atlas.SetAtlasItem(0, 0, static_cast<ItemType>(1));
  atlas.SetAtlasItem(1, 0, static_cast<ItemType>(2));
  atlas.SetAtlasItem(0, 1, static_cast<ItemType>(3));
  atlas.SetAtlasItem(1, 1, static_cast<ItemType>(4));
  EXPECT_THAT(atlas.AtlasToByteArray(), ElementsAre(1, 2, 3, 4));

  VrelAtlas wide(3, 2);
  const std::vector<std::uint8_t> bytes{9, 1, 2, 3, 4, 5, 6};
  // The offset 1 skips the leading 9. XY reads row by row, index x + 3 * y, so (2, 0) gets the
  // third value and (0, 1) the fourth.
  wide.AtlasFromByteArrayXY(bytes, 1);
  EXPECT_EQ(wide.Item(2, 0), static_cast<ItemType>(3));
  EXPECT_EQ(wide.Item(0, 1), static_cast<ItemType>(4));
  // YX reads column by column, index y + 2 * x: (0, 1) now gets the second value and (2, 0) the
  // fifth.
  wide.AtlasFromByteArrayYX(bytes, 1);
  EXPECT_EQ(wide.Item(0, 1), static_cast<ItemType>(2));
  EXPECT_EQ(wide.Item(2, 0), static_cast<ItemType>(5));

  // Too short: nothing at all changes.
  wide.AtlasFromByteArrayXY(bytes, 2);
  // Six cells are needed, but offset 2 leaves five bytes and offset 7 leaves none.
  wide.AtlasFromByteArrayYX(bytes, 7);
  EXPECT_EQ(wide.Item(2, 0), static_cast<ItemType>(5));
}

TEST(VrelAtlasTest, LinkRecordsFollowTheWorkedExample) {
  VrelAtlas atlas(400, 10);
  atlas.SetLinkedAtlasPosition(300, 7, AtlasPosition{305, 7});
  // A record is four little-endian 16-bit values: anchor y, anchor x, child x, child y. 300 is
  // 0x012C and so is stored as 2C 01. The anchor has y first because y is the low half of its key.
  EXPECT_THAT(atlas.LinkedPositionsToByteArray(), ElementsAre(0x07, 0x00, 0x2C, 0x01, 0x31, 0x01, 0x07, 0x00));

  VrelAtlas back(400, 10);
  const std::vector<std::uint8_t> records{0x07, 0x00, 0x2C, 0x01, 0x31, 0x01, 0x07, 0x00,
                                          0x02, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x03, 0x00};
  // The second record's child x, FF FF, reads as -1: coordinates are signed, and a child outside
  // the grid is accepted at this stage.
  ASSERT_TRUE(back.LinkedPositionsfromByteArray(records, 2, 0, VrelAtlas::LinkRecord::Bits32));
  EXPECT_THAT(Links(back), ElementsAre("1,2->-1,3", "300,7->305,7"));
  // Three records need 24 bytes and only 16 are there. From offset 1 there are 15, one too few for
  // two records, and a negative count is refused as well.
  EXPECT_FALSE(back.LinkedPositionsfromByteArray(records, 3, 0, VrelAtlas::LinkRecord::Bits32));
  EXPECT_FALSE(back.LinkedPositionsfromByteArray(records, 2, 1, VrelAtlas::LinkRecord::Bits32));
  EXPECT_FALSE(back.LinkedPositionsfromByteArray(records, -1, 0, VrelAtlas::LinkRecord::Bits32));

  VrelAtlas wide(400, 10);
  // int64 key of (300, 7), then int32 child x 305, child y 7.
  const std::vector<std::uint8_t> record64{0x07, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x31, 0x01, 0, 0, 0x07, 0, 0, 0};
  ASSERT_TRUE(wide.LinkedPositionsfromByteArray(record64, 1, 0, VrelAtlas::LinkRecord::Bits64));
  EXPECT_THAT(Links(wide), ElementsAre("300,7->305,7"));
}

}  // namespace

namespace {

// Red takes the top 5 bits, green the middle 6 and blue the low 5, so each full channel alone
// gives the mask of its own field.
TEST(Color565Test, KeepsTheTopBitsOfEachChannelRedHighest) {
  EXPECT_EQ(game::Color565(0xFF, 0, 0).color, 0xF800);
  EXPECT_EQ(game::Color565(0, 0xFF, 0).color, 0x07E0);
  EXPECT_EQ(game::Color565(0, 0, 0xFF).color, 0x001F);
  // 0x87 keeps 10000 (red), 100001 (green), 10000 (blue).
  EXPECT_EQ(game::Color565(0x87, 0x87, 0x87).color, (0x10 << 11) | (0x21 << 5) | 0x10);
  // 0.5 has to become 0x80 and not 0x7F: the top six bits would be 32 in one case and 31 in the
  // other. Alpha has no place in the 16 bits and makes no difference.
  EXPECT_EQ(game::Color565(engine::Color(1, 0.5f, 0, 0.25f)), game::Color565(0xFF, 0x80, 0));
}

}  // namespace
