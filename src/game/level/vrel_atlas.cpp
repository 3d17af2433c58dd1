/*
 * Holds a grid of item cells plus links from an anchor cell to a child position, and converts both
 * to and from bytes. Cells lie column by column in one vector, so cell (x, y) sits at x * height +
 * y, while the byte form of a pattern runs row by row. Links lie in a separate list sorted by a
 * key made of x and y, with one link per anchor; searching relies on that order. Both stores are
 * held through shared pointers: Set makes two grids use the same ones, Clone and CopyAtlasRect
 * build separate ones. Loading checks the header first, then fills the cells, then the links.
 */
#include "game/level/vrel_atlas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "game/level/byte_reader.h"

namespace game {
namespace {

// The first link whose key is not below `key`.
template <class Links>
auto LowerBound(Links& links, std::int64_t key) {
  // A binary search, so the links must be sorted by key; SetLinkedAtlasPosition and Clone keep
  // them so.
  return std::lower_bound(links.begin(), links.end(), key,
                          [](const auto& link, std::int64_t k) { return link.first < k; });
}

// AtlasFromByteArrayXY writes the cells through a byte pointer, which needs one byte per cell.
static_assert(sizeof(ItemType) == 1);

// Eight rows of eight bytes, `stride` apart, become eight columns of eight
// bytes, `height` apart: three rounds of swapping halves, quarters, eighths.
// Each word holds its bytes little-endian.
void Transpose8x8(const std::uint8_t* in, std::size_t stride, std::uint8_t* out, std::size_t height) {
  std::uint64_t r[8];
  // Copied with memcpy because a row may start at any address, aligned for a 64-bit word or not.
  for (std::size_t k = 0; k < 8; ++k) std::memcpy(&r[k], in + k * stride, 8);
  // Trades the masked high part of r[a] with the masked low part of r[b]: t holds the bits in
  // which they differ, and XOR with t turns each part into the other. With shift 32, bytes 4 to 7
  // of row a change places with bytes 0 to 3 of row b.
  auto swap = [&r](int a, int b, int shift, std::uint64_t mask) {
    const std::uint64_t t = ((r[a] >> shift) ^ r[b]) & mask;
    r[a] ^= t << shift;
    r[b] ^= t;
  };
  // Byte 6 of row 1 shows the three rounds: it goes to byte 2 of row 5, then to byte 0 of row 7,
  // then to byte 1 of row 6, so row and column have changed places.
  for (int k : {0, 1, 2, 3}) swap(k, k + 4, 32, 0x00000000FFFFFFFFull);
  for (int k : {0, 1, 4, 5}) swap(k, k + 2, 16, 0x0000FFFF0000FFFFull);
  for (int k : {0, 2, 4, 6}) swap(k, k + 1, 8, 0x00FF00FF00FF00FFull);
  for (std::size_t k = 0; k < 8; ++k) std::memcpy(out + k * height, &r[k], 8);
}

}  // namespace

// Compares the four sides by exact type. Asking for Null also matches the sides beyond the grid's
// edge when the neighbours come from GetAtlasNeighbors, which reports those as Null.
Neighbor NeigboursType::GetSimilarNeighbors(ItemType type) const {
  int flags = No;
  if (left == type) flags |= Left;
  if (right == type) flags |= Right;
  if (top == type) flags |= Top;
  if (bottom == type) flags |= Bottom;
  return static_cast<Neighbor>(flags);
}

// Negative sizes become 0. The cell and link stores are created here even for an empty grid, so
// the other methods use them without a null test.
VrelAtlas::VrelAtlas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(std::make_shared<std::vector<ItemType>>(static_cast<std::size_t>(width_) * height_, ItemType::Null)),
      links_(std::make_shared<LinkMap>()) {}

// x takes the high 32 bits and y the low ones, so links sort by column and then by row: (2, 3)
// gives 2 * 4294967296 + 3 = 8589934595. Going through unsigned 32-bit values keeps the sign bits
// of a negative y out of the x half.
std::int64_t VrelAtlas::Key(int x, int y) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                   static_cast<std::uint32_t>(y));
}

// The signed shift brings a negative x back, and the narrowing casts do the same for y.
AtlasPosition VrelAtlas::FromKey(std::int64_t key) {
  return {static_cast<int>(key >> 32), static_cast<int>(static_cast<std::uint32_t>(key))};
}

// The sums are made in 64 bits, so a large x plus w cannot overflow and slip past the test. A
// rectangle of zero width or height passes, even right at the edge.
void VrelAtlas::CheckRect(int x, int y, int w, int h, const char* what) const {
  if (x < 0 || y < 0 || w < 0 || h < 0 || static_cast<std::int64_t>(x) + w > width_ ||
      static_cast<std::int64_t>(y) + h > height_) {
    throw std::out_of_range(std::string(what) + ": rectangle (" + std::to_string(x) + ", " + std::to_string(y) +
                            ", " + std::to_string(w) + ", " + std::to_string(h) + ") outside the grid");
  }
}

// Throws for a cell outside the grid, where GetAtlasItem answers Null instead.
ItemType VrelAtlas::Item(int x, int y) const {
  CheckRect(x, y, 1, 1, "VrelAtlas cell");
  return (*cells_)[Index(x, y)];
}

ItemType VrelAtlas::GetAtlasItem(int x, int y) const {
  return Contains(x, y) ? (*cells_)[Index(x, y)] : ItemType::Null;
}

// A column is contiguous in memory, so the span views the cells without copying. Resize replaces
// the vector, so a span must not be kept across it.
std::span<const ItemType> VrelAtlas::Column(int x) const {
  CheckRect(x, 0, 1, height_, "VrelAtlas column");
  return {cells_->data() + Index(x, 0), static_cast<std::size_t>(height_)};
}

// True means the cell really changed. The link anchored here belonged to the old item and goes
// with it; writing the type already there returns early and keeps the link.
bool VrelAtlas::SetAtlasItem(int x, int y, ItemType type) {
  if (!Contains(x, y) || Cell(x, y) == type) return false;
  Cell(x, y) = type;
  DelLinkedAtlasPosition(x, y);
  return true;
}

// The order is left, right, top, bottom, and top is y + 1 because rows count upwards.
NeigboursType VrelAtlas::GetAtlasNeighbors(int x, int y) const {
  return {GetAtlasItem(x - 1, y), GetAtlasItem(x + 1, y), GetAtlasItem(x, y + 1), GetAtlasItem(x, y - 1)};
}

// Throws when the rectangle leaves the grid; a rectangle without cells counts as empty.
bool VrelAtlas::IsAtlasRectEmpty(int x, int y, int w, int h) const {
  CheckRect(x, y, w, h, "IsAtlasRectEmpty");
  for (int i = x; i < x + w; ++i) {
    for (int j = y; j < y + h; ++j) {
      if ((*cells_)[Index(i, j)] != ItemType::Null) return false;
    }
  }
  return true;
}

std::shared_ptr<AtlasPosition> VrelAtlas::GetLinkedAtlasPosition(int x, int y) const {
  const std::int64_t key = Key(x, y);
  auto it = LowerBound(*links_, key);
  return it != links_->end() && it->first == key ? it->second : nullptr;
}

void VrelAtlas::SetLinkedAtlasPosition(int x, int y, std::shared_ptr<AtlasPosition> position) {
  const std::int64_t key = Key(x, y);
  // Files, copies and clones add links in key order: straight to the end.
  if (links_->empty() || links_->back().first < key) {
    links_->emplace_back(key, std::move(position));
    return;
  }
  auto it = LowerBound(*links_, key);
  // The search cannot have reached the end: the test above has shown that the last key is not
  // below this one.
  if (it->first == key) {
    it->second = std::move(position);
  } else {
    links_->emplace(it, key, std::move(position));
  }
}

void VrelAtlas::DelLinkedAtlasPosition(int x, int y) {
  const std::int64_t key = Key(x, y);
  auto it = LowerBound(*links_, key);
  if (it != links_->end() && it->first == key) links_->erase(it);
}

std::vector<std::pair<AtlasPosition, AtlasPosition>> VrelAtlas::DropLinksOutside() {
  std::vector<std::pair<AtlasPosition, AtlasPosition>> dropped;
  // Both ends must lie in the grid for a link to stay. The pair is recorded before the link goes,
  // so the caller receives the dropped links in key order.
  std::erase_if(*links_, [&](const auto& link) {
    const AtlasPosition anchor = FromKey(link.first);
    if (Contains(anchor.x, anchor.y) && Contains(link.second->x, link.second->y)) return false;
    dropped.emplace_back(anchor, *link.second);
    return true;
  });
  return dropped;
}

void VrelAtlas::FillAtlasRect(int x, int y, int width, int height, ItemType type) {
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  // The part outside the grid is cut off rather than refused: x = -2 with width 5 fills columns 0
  // to 2. The 64-bit sum keeps a huge width from overflowing.
  const int x1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, width_));
  const int y1 = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, height_));
  for (int i = x0; i < x1; ++i) {
    for (int j = y0; j < y1; ++j) {
      // Unlike SetAtlasItem, this removes the link even where the cell already has the wanted
      // type.
      DelLinkedAtlasPosition(i, j);
      Cell(i, j) = type;
    }
  }
}

// A flood fill over cells joined by their sides, working in row segments from a stack of seeds.
// Throws when the start lies outside the grid.
bool VrelAtlas::FillAtlas(int x, int y, ItemType replacement) {
  const ItemType old = Item(x, y);
  // Also needed for the fill to end: a filled cell is recognised by no longer being `old`, which
  // fails if both types are equal.
  if (old == replacement) return false;
  // Decided once from the start cell, before visit can delete its link, and then applied to each
  // cell filled.
  const bool dropLinks = GetLinkedAtlasPosition(x, y) != nullptr;
  std::vector<AtlasPosition> stack{{x, y}};

  // Fills one cell of a row segment and seeds the rows above and below once
  // per stretch of `old` cells.
  auto visit = [&](int cx, int py, bool& belowPushed, bool& abovePushed) {
    if (dropLinks) DelLinkedAtlasPosition(cx, py);
    Cell(cx, py) = replacement;
    if (py >= 1) {
      if (Cell(cx, py - 1) == old) {
        // One seed is enough per stretch, since the sweep from it covers the stretch in both
        // directions. If the row below reads old, old, other, old, seeds go to the first and the
        // fourth cell.
        if (!belowPushed) stack.push_back({cx, py - 1});
        belowPushed = true;
      } else {
        belowPushed = false;
      }
    }
    if (py < height_ - 1) {
      if (Cell(cx, py + 1) == old) {
        if (!abovePushed) stack.push_back({cx, py + 1});
        abovePushed = true;
      } else {
        abovePushed = false;
      }
    }
  };

  while (!stack.empty()) {
    const AtlasPosition p = stack.back();
    stack.pop_back();
    bool below = false;
    bool above = false;
    // The seed's own cell belongs to this rightward sweep, so the leftward one starts at p.x - 1.
    // A seed that another sweep has filled meanwhile ends both loops at once.
    for (int cx = p.x; cx < width_ && Cell(cx, p.y) == old; ++cx) visit(cx, p.y, below, above);
    // The leftward sweep starts a new walk from the seed, so what the rightward one last saw above
    // and below no longer applies.
    below = false;
    above = false;
    for (int cx = p.x - 1; cx >= 0 && Cell(cx, p.y) == old; --cx) visit(cx, p.y, below, above);
  }
  return true;
}

VrelAtlas VrelAtlas::CopyAtlasRect(int x, int y, int width, int height) const {
  CheckRect(x, y, width, height, "CopyAtlasRect");
  VrelAtlas copy(width, height);
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) copy.Cell(i, j) = (*cells_)[Index(x + i, y + j)];
  }
  // Tracks the farthest child to the right and upwards, so the copy can grow to hold children that
  // lie beyond the rectangle.
  int maxX = width - 1;
  int maxY = height - 1;
  for (const auto& [key, child] : *links_) {
    const AtlasPosition anchor = FromKey(key);
    // The anchor decides whether a link is copied; its child may lie outside the rectangle.
    if (anchor.x < x || anchor.x >= x + width || anchor.y < y || anchor.y >= y + height) continue;
    const int cx = child->x - x;
    const int cy = child->y - y;
    copy.SetLinkedAtlasPosition(anchor.x - x, anchor.y - y, AtlasPosition{cx, cy});
    maxX = std::max(maxX, cx);
    maxY = std::max(maxY, cy);
  }
  if (maxX >= width || maxY >= height) {
    // Copying 4 columns from x = 10 with an anchor at column 12 and its child at 16 gives anchor 2
    // and child 6, so the copy becomes 7 wide. The added cells are Null.
    copy.Resize(maxX >= width ? maxX + 1 : width, maxY >= height ? maxY + 1 : height, true);
  }
  return copy;
}

void VrelAtlas::PasteAtlasRect(int x, int y, const VrelAtlas& other) {
  for (int r = 0; r < other.height_; ++r) {
    for (int c = 0; c < other.width_; ++c) {
      const std::int64_t tx = static_cast<std::int64_t>(x) + c;
      const std::int64_t ty = static_cast<std::int64_t>(y) + r;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const ItemType source = (*other.cells_)[other.Index(c, r)];
      // Null cells of the pattern are transparent: the cell below and its link stay as they are.
      if (source == ItemType::Null) continue;
      const int px = static_cast<int>(tx);
      const int py = static_cast<int>(ty);
      // The other grid's links hold cells of that grid: its (0, 0) lands on (x, y).
      auto link = other.GetLinkedAtlasPosition(c, r);
      // Without a link both values are -1, which fails the test below and so takes the branch that
      // removes the old link of the target cell.
      const std::int64_t cx = link ? static_cast<std::int64_t>(x) + link->x : -1;
      const std::int64_t cy = link ? static_cast<std::int64_t>(y) + link->y : -1;
      if (cx >= 0 && cy >= 0 && cx < width_ && cy < height_) {
        SetLinkedAtlasPosition(px, py, AtlasPosition{static_cast<int>(cx), static_cast<int>(cy)});
      } else {
        // Reached too when the child would land outside this grid; the cell itself is still
        // pasted.
        DelLinkedAtlasPosition(px, py);
      }
      Cell(px, py) = source;
    }
  }
}

// A cell's index depends on the height, so the cells move to a new vector instead of being
// extended in place: when the height goes from 8 to 10, cell (2, 3) moves from index 19 to 23.
void VrelAtlas::Resize(int width, int height, bool keepValues) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  auto cells = std::make_shared<std::vector<ItemType>>(static_cast<std::size_t>(width) * height, ItemType::Null);
  if (!keepValues) {
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    links_->clear();
    return;
  }
  const int keepW = std::min(width, width_);
  const int keepH = std::min(height, height_);
  for (int i = 0; i < keepW; ++i) {
    // The target uses the new height, while Index still uses the old one; width_ and height_ may
    // therefore change only after this loop.
    for (int j = 0; j < keepH; ++j) (*cells)[static_cast<std::size_t>(i) * height + j] = (*cells_)[Index(i, j)];
  }
  cells_ = std::move(cells);
  width_ = width;
  height_ = height;
  // The child's position decides here; DropLinksOutside tests the anchor as well.
  std::erase_if(*links_, [&](const auto& link) { return link.second->x >= width || link.second->y >= height; });
}

// From here on a cell or link written through one grid shows in the other, as both use the same
// stores. The size is copied as plain numbers.
void VrelAtlas::Set(VrelAtlas& other) {
  width_ = other.width_;
  height_ = other.height_;
  cells_ = other.cells_;
  links_ = other.links_;
}

VrelAtlas VrelAtlas::Clone() const {
  VrelAtlas copy(width_, height_);
  *copy.cells_ = *cells_;
  copy.links_->reserve(links_->size());
  // The source is already sorted, so appending keeps the order. Each child is a new object, so
  // moving one in the copy leaves the original alone.
  for (const auto& [key, child] : *links_) copy.links_->emplace_back(key, std::make_shared<AtlasPosition>(*child));
  return copy;
}

std::vector<std::uint8_t> VrelAtlas::AtlasToByteArray() const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_);
  for (int i = 0; i < width_; ++i) {
    for (int j = 0; j < height_; ++j) {
      // Row by row, the reverse of AtlasFromByteArrayXY: in a grid 32 wide, cell (5, 2) goes to
      // byte 2 * 32 + 5 = 69.
      out[static_cast<std::size_t>(j) * width_ + i] = static_cast<std::uint8_t>((*cells_)[Index(i, j)]);
    }
  }
  return out;
}

void VrelAtlas::AtlasFromByteArrayXY(std::span<const std::uint8_t> data, std::size_t offset) {
  const std::size_t w = static_cast<std::size_t>(width_);
  const std::size_t h = static_cast<std::size_t>(height_);
  // Too few bytes leave the grid as it was. The offset is compared first because the unsigned
  // subtraction would wrap around for one past the end.
  if (w * h == 0 || offset > data.size() || data.size() - offset < w * h) return;
  // A transpose, the hot part of opening a level: eight columns at a time,
  // in blocks of 8 by 8 cells where the byte order allows it, so the writes
  // run down the columns and the rows read stay in the cache.
  const std::uint8_t* rows = data.data() + offset;
  auto* cells = reinterpret_cast<std::uint8_t*>(cells_->data());
  // With 35 columns, 32 go through the blocks and the last loop takes the other 3. On a big-endian
  // machine this is 0 and that loop takes them all.
  const std::size_t blockedW = std::endian::native == std::endian::little ? w - w % 8 : 0;
  for (std::size_t i0 = 0; i0 < blockedW; i0 += 8) {
    std::size_t j = 0;
    for (; j + 8 <= h; j += 8) Transpose8x8(rows + j * w + i0, w, cells + i0 * h + j, h);
    // Rows left over when the height is not a multiple of 8: with 20 rows, the blocks cover 0 to
    // 15 and this loop 16 to 19.
    for (; j < h; ++j) {
      for (std::size_t i = i0; i < i0 + 8; ++i) cells[i * h + j] = rows[j * w + i];
    }
  }
  for (std::size_t i = blockedW; i < w; ++i) {
    for (std::size_t j = 0; j < h; ++j) cells[i * h + j] = rows[j * w + i];
  }
}

void VrelAtlas::AtlasFromByteArrayYX(std::span<const std::uint8_t> data, std::size_t offset) {
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  // Too few bytes leave the grid unchanged, as in AtlasFromByteArrayXY.
  if (offset > data.size() || data.size() - offset < count) return;
  // Column-major bytes are the memory order.
  std::transform(data.begin() + offset, data.begin() + offset + count, cells_->begin(),
                 [](std::uint8_t b) { return static_cast<ItemType>(b); });
}

std::vector<std::uint8_t> VrelAtlas::LinkedPositionsToByteArray() const {
  std::vector<std::uint8_t> out;
  out.reserve(links_->size() * kLinkRecord32Size);
  for (const auto& [key, child] : *links_) {
    const AtlasPosition anchor = FromKey(key);
    // Eight bytes per link: the anchor packed as x * 65536 + y, then the child as two signed
    // 16-bit numbers. Anchor (3, 5) becomes 196613. Positions must fit 16 bits to read back the
    // same, which the level manager's maximum of 32767 respects.
    WriteLittleEndian(out, static_cast<std::uint32_t>((static_cast<std::uint32_t>(anchor.x) << 16) |
                                                      (static_cast<std::uint32_t>(anchor.y) & 0xFFFF)));
    WriteLittleEndian(out, static_cast<std::int16_t>(child->x));
    WriteLittleEndian(out, static_cast<std::int16_t>(child->y));
  }
  return out;
}

bool VrelAtlas::LinkedPositionsfromByteArray(std::span<const std::uint8_t> data, int count, std::size_t offset,
                                             LinkRecord form) {
  const std::size_t record = form == LinkRecord::Bits32 ? kLinkRecord32Size : kLinkRecord64Size;
  ByteReader in(data, offset);
  // Checked before a link is touched, so a refusal changes nothing, and the reads in the loop can
  // be dereferenced without a test. Dividing the bytes left avoids multiplying an untested count.
  if (count < 0 || in.Left() / record < static_cast<std::size_t>(count)) return false;
  // One block holds every child read here; each link shares it and still
  // points at a position of its own. A level opens with thousands of links.
  auto block = std::make_shared<std::vector<AtlasPosition>>(static_cast<std::size_t>(count));
  links_->reserve(links_->size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    AtlasPosition anchor;
    // The block keeps its size from here on, so pointers into it stay valid. Its memory is freed
    // when the last link into it is gone.
    AtlasPosition& child = (*block)[static_cast<std::size_t>(i)];
    if (form == LinkRecord::Bits32) {
      const std::uint32_t packed = *in.Read<std::uint32_t>();
      anchor = {static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFF)};
      child.x = *in.Read<std::int16_t>();
      child.y = *in.Read<std::int16_t>();
    } else {
      // The wide record stores the anchor as the same 64-bit key that sorts the links, followed by
      // two 32-bit child numbers.
      anchor = FromKey(*in.Read<std::int64_t>());
      child.x = *in.Read<std::int32_t>();
      child.y = *in.Read<std::int32_t>();
    }
    // A repeated anchor replaces the earlier link.
    SetLinkedAtlasPosition(anchor.x, anchor.y, std::shared_ptr<AtlasPosition>(block, &child));
  }
  return true;
}

// Layout: width, height and link count as 32-bit numbers, then the cells row by row, then the link
// records. A 4 by 3 pattern with 2 links takes 12 + 12 + 16 = 40 bytes.
std::vector<std::uint8_t> VrelAtlas::ToPatternBytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(kPatternHeaderSize + static_cast<std::size_t>(width_) * height_ + links_->size() * kLinkRecord32Size);
  WriteLittleEndian(out, static_cast<std::int32_t>(width_));
  WriteLittleEndian(out, static_cast<std::int32_t>(height_));
  WriteLittleEndian(out, static_cast<std::int32_t>(links_->size()));
  auto cells = AtlasToByteArray();
  out.insert(out.end(), cells.begin(), cells.end());
  auto links = LinkedPositionsToByteArray();
  out.insert(out.end(), links.begin(), links.end());
  return out;
}

bool VrelAtlas::Save(const std::filesystem::path& path) const {
  if (!engine::AtomicFile::Write(path, ToPatternBytes())) {
    engine::Log::Error("Pattern could not be written to '", path.string(), "'");
    return false;
  }
  return true;
}

std::optional<VrelAtlas> VrelAtlas::Load(const std::filesystem::path& path) {
  // A cell anchors at most one link, so the largest pattern needs one byte and one link record per
  // cell after the header.
  constexpr std::size_t kMaxFile = kPatternHeaderSize + kMaxPatternCells * (1 + kLinkRecord32Size);
  auto bytes = engine::AtomicFile::Read(path, kMaxFile);
  if (!bytes) {
    engine::Log::Error("Pattern '", path.string(), "' is missing, unreadable or too large");
    return std::nullopt;
  }
  return Load(*bytes);
}

std::optional<VrelAtlas> VrelAtlas::Load(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  auto width = in.Read<std::int32_t>();
  auto height = in.Read<std::int32_t>();
  auto count = in.Read<std::int32_t>();
  if (!width || !height || !count) {
    engine::Log::Error("Pattern rejected: ", bytes.size(), " bytes are too few for its header");
    return std::nullopt;
  }
  // Tested before the grid is allocated, so a damaged header cannot ask for huge memory. The
  // product is made in 64 bits.
  if (*width < 0 || *height < 0 || *width > kMaxPatternSide || *height > kMaxPatternSide || *count < 0 ||
      static_cast<std::int64_t>(*width) * *height > kMaxPatternCells) {
    engine::Log::Error("Pattern rejected: header ", *width, " by ", *height, " with ", *count, " links");
    return std::nullopt;
  }
  VrelAtlas atlas(*width, *height);
  atlas.AtlasFromByteArrayXY(bytes, kPatternHeaderSize);
  const std::size_t linksAt = kPatternHeaderSize + static_cast<std::size_t>(*width) * *height;
  // The count is held against the bytes that are left; if they are too few, the half-filled grid
  // is discarded and the caller gets no pattern.
  if (*count > 0 && !atlas.LinkedPositionsfromByteArray(bytes, *count, linksAt, LinkRecord::Bits32)) {
    engine::Log::Error("Pattern rejected: ", *count, " links announced, ",
                       bytes.size() > linksAt ? bytes.size() - linksAt : 0, " bytes left for them");
    return std::nullopt;
  }
  return atlas;
}

}  // namespace game
