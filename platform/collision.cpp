// Image collisions: bounding boxes first, then the world pixels both frames may cover, each pixel centre mapped
// back into both frames to see whether both are opaque there.
#include "platform/collision.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/maths.h"

namespace platform {

namespace {

// World coordinates beyond this are not placed, which keeps every box in int range.
constexpr double kWorldLimit = 1 << 29;

// The grid's cells: 64 world pixels at first (about a ship), larger while there would be more cells than this.
constexpr int kFirstCellShift = 6;
constexpr int64_t kMostCells = 1 << 14;
// An entry over more cells than this is looked at by every query instead.
constexpr int64_t kMostCellsPerEntry = 16;

// The range is tested before the casts, because a cast truncates toward zero: u = -0.5 would
// otherwise land in column 0. The upper ends are exclusive, so u = width is already outside.
bool opaqueAt(const FrameView& f, double u, double v) {
    return u >= 0.0 && v >= 0.0 && u < f.width && v < f.height && f.alphaAt(static_cast<int>(u), static_cast<int>(v));
}

// Narrows the steps k in [lo, hi] to those where u0 + du·k may lie in [0, limit), with a step to spare on each
// side (the exact pixel test decides at the edges).
void clipSpan(double u0, double du, double limit, double& lo, double& hi) {
    // The coordinate stays the same along the whole row, so the span is either kept or emptied; hi
    // below lo marks it empty, and later clips can only shrink it.
    if (du == 0.0) {
        if (!(u0 >= 0.0 && u0 < limit)) hi = lo - 1.0;
        return;
    }
    // The steps at which the coordinate reaches 0 and limit; a negative du meets them in the other
    // order, hence the swap. With u0 = -3, du = 0.5 and limit = 16 they are 6 and 38, so the span
    // is cut to 5 to 39.
    double a = (0.0 - u0) / du, b = (limit - u0) / du;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, std::floor(a) - 1.0);
    hi = std::min(hi, std::ceil(b) + 1.0);
}

}  // namespace

// Works out the world-to-frame mapping and the bounding box. After a false return `out` may be
// partly filled and must not be used.
bool CollisionLayers::place(const ImagePtr& image, int frameIndex, const CollisionTransform& at, Placed& out) {
    if (!image || !image->hasFrame(frameIndex)) return false;
    const FrameView frame = image->frame(frameIndex);
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels) return false;
    for (float v : {at.x, at.y, at.rotation, at.scaleX, at.scaleY, frame.handleX, frame.handleY})
        if (!std::isfinite(v)) return false;
    if (at.scaleX == 0.0f || at.scaleY == 0.0f) return false;
    const double c = cosDeg(at.rotation), s = sinDeg(at.rotation);
    const double sx = at.scaleX, sy = at.scaleY;
    // Drawing maps frame point p to world w = position + R·S·(p − handle); this is the inverse, per world axis.
    out.dxu = c / sx;
    out.dxv = -s / sy;
    out.dyu = s / sx;
    out.dyv = c / sy;
    // Chosen so that the point (at.x, at.y) maps back to the handle. With no rotation, scale 2, x
    // = 100 and handleX = 8, dxu is 0.5 and originU is 8 - 50 = -42; world x 100 then gives u = 8.
    out.originU = frame.handleX - (out.dxu * at.x + out.dyu * at.y);
    out.originV = frame.handleY - (out.dxv * at.x + out.dyv * at.y);
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (double u : {0.0, static_cast<double>(frame.width)}) {
        for (double v : {0.0, static_cast<double>(frame.height)}) {
            const double du = (u - frame.handleX) * sx, dv = (v - frame.handleY) * sy;
            const double wx = at.x + c * du - s * dv, wy = at.y + s * du + c * dv;
            minX = std::min(minX, wx);
            maxX = std::max(maxX, wx);
            minY = std::min(minY, wy);
            maxY = std::max(maxY, wy);
        }
    }
    // Checked before the casts below, since converting a double outside the int range is
    // undefined; it also keeps differences such as x1 - x0 in pixelsMeet within int.
    if (minX < -kWorldLimit || minY < -kWorldLimit || maxX > kWorldLimit || maxY > kWorldLimit) return false;
    out.image = image;
    out.frame = frame;
    out.minX = static_cast<int>(std::floor(minX));
    out.minY = static_cast<int>(std::floor(minY));
    out.maxX = static_cast<int>(std::floor(maxX));
    out.maxY = static_cast<int>(std::floor(maxY));
    return true;
}

bool CollisionLayers::pixelsMeet(const Placed& a, const Placed& b) {
    const int x0 = std::max(a.minX, b.minX), x1 = std::min(a.maxX, b.maxX);
    const int y0 = std::max(a.minY, b.minY), y1 = std::min(a.maxY, b.maxY);
    if (x0 > x1 || y0 > y1) return false;
    for (int y = y0; y <= y1; ++y) {
        const double wx = x0 + 0.5, wy = y + 0.5;  // pixel centres
        // Frame coordinates at the row's first pixel. Step k adds k times dxu and dxv to them,
        // multiplied afresh each time so that rounding errors do not build up along a wide row.
        const double ua0 = a.originU + a.dxu * wx + a.dyu * wy, va0 = a.originV + a.dxv * wx + a.dyv * wy;
        const double ub0 = b.originU + b.dxu * wx + b.dyu * wy, vb0 = b.originV + b.dxv * wx + b.dyv * wy;
        // Only the part of the row inside both frames' outlines can hold a meeting pixel.
        double lo = 0.0, hi = x1 - x0;
        clipSpan(ua0, a.dxu, a.frame.width, lo, hi);
        clipSpan(va0, a.dxv, a.frame.height, lo, hi);
        clipSpan(ub0, b.dxu, b.frame.width, lo, hi);
        clipSpan(vb0, b.dxv, b.frame.height, lo, hi);
        for (int k = static_cast<int>(lo); k <= static_cast<int>(hi); ++k) {
            if (opaqueAt(a.frame, ua0 + a.dxu * k, va0 + a.dxv * k) &&
                opaqueAt(b.frame, ub0 + b.dxu * k, vb0 + b.dxv * k))
                return true;
        }
    }
    return false;
}

void CollisionLayers::write(const ImagePtr& image, int frame, const CollisionTransform& at, uint32_t layers,
                            CollisionIdentity identity) {
    if (layers == 0) return;
    Entry e;
    if (!place(image, frame, at, e.placed)) return;
    e.layers = layers;
    e.identity = std::move(identity);
    entries_.push_back(std::move(e));
    // Only marks the grid; the next query that needs it rebuilds it, so a run of writes costs one
    // build.
    grid_.stale = true;
}

// Const because queries call it, yet it rewrites the mutable grid_; queries on the same object
// must therefore not run at the same time on several threads.
void CollisionLayers::buildGrid() const {
    Grid& g = grid_;
    g.stale = false;
    g.wide.clear();
    g.cellEntries.clear();
    if (entries_.empty()) {
        g.columns = g.rows = 0;
        g.cellStart.assign(1, 0);
        return;
    }
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (const Entry& e : entries_) {
        minX = std::min<int64_t>(minX, e.placed.minX);
        minY = std::min<int64_t>(minY, e.placed.minY);
        maxX = std::max<int64_t>(maxX, e.placed.maxX);
        maxY = std::max<int64_t>(maxY, e.placed.maxY);
    }
    g.originX = minX;
    g.originY = minY;
    // The cell side doubles until the table is small enough. For entries spanning 0 to 19999 both
    // ways, shift 6 gives 313 x 313 cells and shift 7 gives 157 x 157, both over 16384; shift 8
    // gives 79 x 79 and is kept.
    g.shift = kFirstCellShift;
    while ((((maxX - minX) >> g.shift) + 1) * (((maxY - minY) >> g.shift) + 1) > kMostCells) ++g.shift;
    g.columns = static_cast<int>(((maxX - minX) >> g.shift) + 1);
    g.rows = static_cast<int>(((maxY - minY) >> g.shift) + 1);
    // Two passes over the entries: count each cell's entries, then place them.
    g.cellStart.assign(static_cast<size_t>(g.columns) * g.rows + 1, 0);
    auto eachCell = [&](const Placed& p, auto visit) {
        const int64_t x0 = (p.minX - g.originX) >> g.shift, x1 = (p.maxX - g.originX) >> g.shift;
        const int64_t y0 = (p.minY - g.originY) >> g.shift, y1 = (p.maxY - g.originY) >> g.shift;
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x) visit(static_cast<size_t>(y * g.columns + x));
    };
    auto isWide = [&](const Placed& p) {
        const int64_t across = ((p.maxX - g.originX) >> g.shift) - ((p.minX - g.originX) >> g.shift) + 1;
        const int64_t down = ((p.maxY - g.originY) >> g.shift) - ((p.minY - g.originY) >> g.shift) + 1;
        return across * down > kMostCellsPerEntry;
    };
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Placed& p = entries_[i].placed;
        if (isWide(p)) g.wide.push_back(i);
        else eachCell(p, [&](size_t cell) { ++g.cellStart[cell + 1]; });
    }
    // Counts were stored one place up, so the running sum turns them into starts: counts 2, 0, 3
    // stand as 0, 2, 0, 3 and become 0, 2, 2, 5, which leaves cell 1 empty and gives cell 2 the
    // places 2 to 4.
    for (size_t c = 1; c < g.cellStart.size(); ++c) g.cellStart[c] += g.cellStart[c - 1];
    g.cellEntries.resize(g.cellStart.back());
    std::vector<uint32_t> next(g.cellStart.begin(), g.cellStart.end() - 1);
    // Must visit the same entries and cells as the counting pass, or the cursors in `next` would
    // run into a neighbouring cell. Rising i keeps each cell in the order written.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Placed& p = entries_[i].placed;
        if (!isWide(p)) eachCell(p, [&](size_t cell) { g.cellEntries[next[cell]++] = i; });
    }
}

void CollisionLayers::entriesNear(const Placed& box, std::vector<uint32_t>& found) const {
    if (grid_.stale) buildGrid();
    const Grid& g = grid_;
    found.assign(g.wide.begin(), g.wide.end());
    // The last world pixel the grid covers. Cutting the box to it keeps the cell numbers within
    // the table; a box wholly outside ends with min above max and visits no cell.
    const int64_t lastX = g.originX + (static_cast<int64_t>(g.columns) << g.shift) - 1;
    const int64_t lastY = g.originY + (static_cast<int64_t>(g.rows) << g.shift) - 1;
    const int64_t minX = std::max<int64_t>(box.minX, g.originX), maxX = std::min<int64_t>(box.maxX, lastX);
    const int64_t minY = std::max<int64_t>(box.minY, g.originY), maxY = std::min<int64_t>(box.maxY, lastY);
    if (g.columns > 0 && minX <= maxX && minY <= maxY) {
        const int64_t x0 = (minX - g.originX) >> g.shift, x1 = (maxX - g.originX) >> g.shift;
        const int64_t y0 = (minY - g.originY) >> g.shift, y1 = (maxY - g.originY) >> g.shift;
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x) {
                const size_t cell = static_cast<size_t>(y * g.columns + x);
                found.insert(found.end(), g.cellEntries.begin() + g.cellStart[cell],
                             g.cellEntries.begin() + g.cellStart[cell + 1]);
            }
    }
    // An entry over several cells can be found more than once. Sorting brings the repeats together
    // for unique and, as indices rise with each write, restores the order written.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

std::vector<CollisionIdentity> CollisionLayers::query(const ImagePtr& image, int frame, const CollisionTransform& at,
                                                      uint32_t layers) const {
    std::vector<CollisionIdentity> hits;
    query(image, frame, at, layers, hits);
    return hits;
}

void CollisionLayers::query(const ImagePtr& image, int frame, const CollisionTransform& at, uint32_t layers,
                            std::vector<CollisionIdentity>& hits) const {
    hits.clear();
    Placed q;
    if (layers == 0 || !place(image, frame, at, q)) return;
    entriesNear(q, near_);
    for (const uint32_t i : near_) {
        const Entry& e = entries_[i];
        const Placed& p = e.placed;
        if (!(e.layers & layers) || p.maxX < q.minX || p.minX > q.maxX || p.maxY < q.minY || p.minY > q.maxY)
            continue;
        // Identities are the same when their pointers are, so an object written as several frames
        // is reported once and its remaining frames skip the costly pixel test; null identities
        // count as one.
        auto seen = [&](const CollisionIdentity& id) { return id.get() == e.identity.get(); };
        if (std::any_of(hits.begin(), hits.end(), seen)) continue;
        if (pixelsMeet(q, p)) hits.push_back(e.identity);
    }
}

void CollisionLayers::clear() {
    entries_.clear();
    // The cells hold indices into entries_, so they must not be used after it is emptied.
    grid_.stale = true;
}

CollisionLayers& collisionLayers() {
    static CollisionLayers layers;
    return layers;
}

namespace {

// The state is read at the time of the call, so later changes to it do not move a frame already
// written.
CollisionTransform placedByDrawState(float x, float y) {
    const DrawState& s = currentDrawState();
    return {x + s.originX, y + s.originY, s.rotation, s.scaleX, s.scaleY};
}

}  // namespace

void collideWrite(const ImagePtr& image, float x, float y, int frame, uint32_t layers, CollisionIdentity identity) {
    collisionLayers().write(image, frame, placedByDrawState(x, y), layers, std::move(identity));
}

std::vector<CollisionIdentity> collideQuery(const ImagePtr& image, float x, float y, int frame, uint32_t layers) {
    return collisionLayers().query(image, frame, placedByDrawState(x, y), layers);
}

void collideQuery(const ImagePtr& image, float x, float y, int frame, uint32_t layers,
                  std::vector<CollisionIdentity>& hits) {
    collisionLayers().query(image, frame, placedByDrawState(x, y), layers, hits);
}

void clearCollisions() { collisionLayers().clear(); }

}  // namespace platform
