#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class GameObject;
class Renderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class SplatterObject;

/// The paint the blob leaves where it dies. Keeps the few live splash
/// objects (at most `maxCount`, the oldest taken again for a new splash) and
/// the stencil values that tie each splash to the surfaces it shows on: a
/// splash draws only where those surfaces wrote its value. Static splashes
/// share value 1; each moving surface gets a value of its own, from 1 to
/// `range`, so its paint moves with it and shows only on it.
///
/// A record outlives the use of its splash object: when the object is taken
/// for a newer splash the older record lets go of it, so releasing the older
/// record's value never destroys paint a newer splash shows.
class SplatterHandler : public engine::SingletonBehaviour<SplatterHandler> {
 public:
  /// The splash template's resource path.
  static constexpr const char* kSplatterTemplate = "splatter";
  /// The shader value that carries a stencil value (kept on the renderers'
  /// overrides, so each surface and splash has its own).
  static constexpr const char* kStencilValue = "_StencilValue";
  /// How far from the main camera a splash must be to be released first.
  static constexpr float kReleaseDistance = 30;
  /// How far from the blob's centre its paint looks for a surface.
  static constexpr float kLandingReach = 2.5f;

  /// One splash made.
  struct Splatter {
    /// None once the object went to a newer splash, or was destroyed.
    engine::Handle<engine::GameObject> splashObject;
    engine::Handle<engine::SpriteRenderer> splatterMaterial;
    /// The moving surface that carries this splash's value; none for a static splash.
    engine::Handle<engine::Renderer> connectedEnvironmentMaterial;
    std::vector<engine::Handle<engine::Renderer>> sharedSplatterMaterials;
    int stencilValue = 0;
  };

  /// The scene's handler, found by a scene-wide search on first use.
  static SplatterHandler* Instance() { return FindInstance(); }

  /// A splash that stays in the level and shows on the sprites of the listed
  /// objects (their own renderer, else their first child's). `from` is where
  /// the paint flies from (the blob's centre).
  void CreateStaticSplash(const std::vector<engine::Transform*>& splashSharedWIthTheseObjects,
                          engine::Vec3 positionToSplash, engine::Vec3 from, int rotation, int type);
  /// A splash stuck to a moving object (unless it is a spike, where it stays
  /// put) that shows only on that object's first sprite. Nothing for a pickup.
  void CreateDynamicSplash(engine::Transform& objectToSplashTo, engine::Vec3 positionToSplash, engine::Vec3 from,
                           int rotation, int type);
  /// Where paint thrown from `centre` lands: the nearest solid surface
  /// within `reach` (not the blob, not a trigger), else the centre itself.
  static engine::Vec3 LandingPoint(engine::Vec3 centre, float reach = kLandingReach);
  /// The smallest value no record holds; 1 with no records, 0 when all are held.
  int SearchForFirstAvaialableStencilValue() const;
  /// Frees a held value (the first splash far from the camera, else a random
  /// one) with every splash that holds it, and returns it.
  int SearchAndReleaseStencilValue();
  /// Destroys every splash and forgets every record.
  void DistroyAllSplatter();

  const std::vector<Splatter>& splatters() const { return splatters_; }
  /// The live splash objects, oldest first.
  std::vector<engine::GameObject*> splats() const;

  int range = 16;
  int maxCount = 3;
  /// Objects that take no paint (pickups); set by the level scene.
  std::function<bool(const engine::GameObject&)> takesNoPaint;
  /// Moving objects whose paint stays where it landed (spikes); set by the level scene.
  std::function<bool(const engine::GameObject&)> paintStaysInPlace;

 protected:
  /// Leaving for the editor clears the paint.
  void Update() override;

 private:
  /// A splash object set up at the position and rotation, at the end of the
  /// live list; null without a template.
  SplatterObject* TakeSplashObject(engine::Vec3 position, int rotation);
  void Start(Splatter record, SplatterObject& splash, int stencil, engine::Color color, engine::Vec3 from, int type);
  engine::Color RandomPaint(float alpha);
  /// Forgets the dead splash objects.
  void Prune();

  std::vector<engine::Handle<SplatterObject>> splats_;
  std::vector<Splatter> splatters_;
};

}  // namespace game
