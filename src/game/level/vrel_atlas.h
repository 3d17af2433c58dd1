#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/level/item_type.h"

namespace game {

/// A cell position. Links hold it by reference: moving a child item moves
/// the link's value with it.
struct AtlasPosition {
  int x = 0;
  int y = 0;
};

enum Neighbor : std::int32_t { No = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };

/// The codes of the four neighbours of one cell; Null beyond the border.
struct NeigboursType {
  ItemType left = ItemType::Null;
  ItemType right = ItemType::Null;
  ItemType top = ItemType::Null;
  ItemType bottom = ItemType::Null;

  /// The sides whose neighbour holds `type`.
  Neighbor GetSimilarNeighbors(ItemType type) const;
};

/// A level grid: width by height cells of ItemType (x from the left, y from
/// the bottom) and a link table from an item's anchor cell to its child's
/// cell, at most one link per anchor. Grids are moved, never copied: `Clone`
/// copies deeply, `Set` shares on purpose.
class VrelAtlas {
 public:
  /// The link table, sorted by key, one entry per key: a map kept flat,
  /// since a level opens with thousands of links and edits touch a few.
  using LinkMap = std::vector<std::pair<std::int64_t, std::shared_ptr<AtlasPosition>>>;
  /// Form of a link record in a file: 8 bytes (uint32 anchor x<<16|y, int16
  /// child x, int16 child y) or 16 bytes (int64 key, int32 child x, y).
  enum class LinkRecord { Bits32, Bits64 };
  static constexpr std::size_t kLinkRecord32Size = 8;
  static constexpr std::size_t kLinkRecord64Size = 16;
  static constexpr std::size_t kPatternHeaderSize = 12;
  /// Pattern files larger than this are refused before anything is allocated.
  static constexpr std::int64_t kMaxPatternCells = 32767LL * 150;
  /// Link records hold 16-bit positions.
  static constexpr int kMaxPatternSide = 32767;

  VrelAtlas(int width = 0, int height = 0);
  VrelAtlas(VrelAtlas&&) = default;
  VrelAtlas& operator=(VrelAtlas&&) = default;
  VrelAtlas(const VrelAtlas&) = delete;
  VrelAtlas& operator=(const VrelAtlas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  /// The key of cell (x, y) in the link table: x << 32 | (uint32)y.
  static std::int64_t Key(int x, int y);
  static AtlasPosition FromKey(std::int64_t key);

  /// Reads a cell inside the grid; std::out_of_range outside.
  ItemType Item(int x, int y) const;
  ItemType operator()(int x, int y) const { return Item(x, y); }
  /// Null for any position outside the grid.
  ItemType GetAtlasItem(int x, int y) const;
  /// The cells of column x from the bottom row up; x must lie in the grid.
  /// Valid until the grid's cells are replaced or resized.
  std::span<const ItemType> Column(int x) const;
  /// False outside the grid or when the cell already holds `type`; otherwise
  /// writes it and drops the link anchored there.
  bool SetAtlasItem(int x, int y, ItemType type);
  NeigboursType GetAtlasNeighbors(int x, int y) const;
  /// The rectangle must lie in the grid (std::out_of_range otherwise).
  bool IsAtlasRectEmpty(int x, int y, int w, int h) const;

  /// The link anchored at the cell, or null.
  std::shared_ptr<AtlasPosition> GetLinkedAtlasPosition(int x, int y) const;
  /// Adds the link, or replaces the value of the link at that anchor.
  void SetLinkedAtlasPosition(int x, int y, std::shared_ptr<AtlasPosition> position);
  void SetLinkedAtlasPosition(int x, int y, AtlasPosition position) {
    SetLinkedAtlasPosition(x, y, std::make_shared<AtlasPosition>(position));
  }
  /// Removes the link anchored at the cell; links whose child is there stay.
  void DelLinkedAtlasPosition(int x, int y);
  /// Removes every link whose anchor or child lies outside the grid: no
  /// item can own it and a level file cannot keep it. Returns them, anchor
  /// first, in table order.
  std::vector<std::pair<AtlasPosition, AtlasPosition>> DropLinksOutside();
  int LinkedAtlasPositionCount() const { return static_cast<int>(links_->size()); }
  const LinkMap& LinkedPositions() const { return *links_; }

  /// Writes `type` into the in-grid cells of the rectangle, dropping their links.
  void FillAtlasRect(int x, int y, int width, int height, ItemType type);
  /// Flood-fills the 4-connected region of the seed's code. False, with no
  /// change, when the seed already holds `replacement`. Links of filled cells
  /// are dropped only when the seed had one. The seed must lie in the grid.
  bool FillAtlas(int x, int y, ItemType replacement);
  /// A copy of the rectangle (which must lie in the grid) with the links
  /// anchored in it, grown right and up to hold their child cells.
  VrelAtlas CopyAtlasRect(int x, int y, int width, int height) const;
  /// Stamps `other` with its lower-left corner at (x, y); its Null cells are
  /// transparent, its cells outside this grid are skipped, and so is a link
  /// whose child would land outside it.
  void PasteAtlasRect(int x, int y, const VrelAtlas& other);
  /// Without keepValues: empty cells, no links. With it: the overlap is kept
  /// and links whose child falls outside are dropped.
  void Resize(int width, int height, bool keepValues);
  /// Shares the other grid's cells and links from now on (no copy).
  void Set(VrelAtlas& other);
  VrelAtlas Clone() const;

  /// width*height bytes, byte x + y*width for cell (x, y).
  std::vector<std::uint8_t> AtlasToByteArray() const;
  /// Fill the cells from row-major (XY) or column-major (YX) bytes at
  /// `offset`; do nothing when fewer than width*height bytes remain.
  void AtlasFromByteArrayXY(std::span<const std::uint8_t> data, std::size_t offset);
  void AtlasFromByteArrayYX(std::span<const std::uint8_t> data, std::size_t offset);
  /// The links as 8-byte records, in table order.
  std::vector<std::uint8_t> LinkedPositionsToByteArray() const;
  /// Adds `count` links read from records at `offset`. False, adding
  /// nothing, when the bytes left hold fewer than `count` records. Records
  /// in table order (as written) are added in constant time each.
  bool LinkedPositionsfromByteArray(std::span<const std::uint8_t> data, int count, std::size_t offset,
                                    LinkRecord form);

  /// Pattern file: int32 width, height, link count, the cells row-major,
  /// then 8-byte link records.
  std::vector<std::uint8_t> ToPatternBytes() const;
  /// Writes the pattern file, creating its folder; a temporary file is
  /// renamed into place. False, with a log line, when it could not.
  bool Save(const std::filesystem::path& path) const;
  /// Nothing, with a log line, for a missing file or a damaged one (negative
  /// or oversized header, too few bytes for its links). A file too short for
  /// its cells yields a grid of Null cells.
  static std::optional<VrelAtlas> Load(const std::filesystem::path& path);
  static std::optional<VrelAtlas> Load(std::span<const std::uint8_t> bytes);

 private:
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
  }
  ItemType& Cell(int x, int y) { return (*cells_)[Index(x, y)]; }
  void CheckRect(int x, int y, int w, int h, const char* what) const;

  int width_ = 0;
  int height_ = 0;
  // Column-major: all rows of column 0, then column 1, ...
  std::shared_ptr<std::vector<ItemType>> cells_;
  std::shared_ptr<LinkMap> links_;
};

}  // namespace game
