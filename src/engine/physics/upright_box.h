#pragma once

class b2PolygonShape;
struct b2Vec2;

namespace engine {

/// Fills `shape` with the upright box that `points` outline (four points, one
/// per corner, in any order), vertex for vertex and normal for normal as
/// b2PolygonShape::Set makes it, without its hull search. The centroid is
/// the box's centre, which only a body with mass would read. False, with
/// `shape` untouched, for any other outline.
bool SetUprightBox(b2PolygonShape& shape, const b2Vec2* points, int count);

}  // namespace engine
