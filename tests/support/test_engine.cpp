/*
 * Runs a whole engine inside a test process: the constructor points the log at a list, fills an
 * engine config and builds the engine on it, and the destructor undoes this in reverse. Time moves
 * only through Step, which advances the manual clock and then runs one frame; the input helpers
 * queue their events first and then step so that the engine takes them in. Scene, input and log
 * calls go through the engine's static interfaces, while the clock and the captured lines are
 * shared objects held here.
 */
#include "support/test_engine.h"

#include <atomic>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace testing_support {

std::filesystem::path MakeTempDir(std::string_view stem) {
  static std::atomic<int> counter{0};
  // The process id keeps apart test programs running side by side, and the counter keeps apart
  // calls within one program.
  auto dir = std::filesystem::temp_directory_path() /
             (std::string(stem) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so a folder left by an earlier process is emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TempDir::~TempDir() {
  // With an error code the removal reports failure without throwing, which would end the program
  // from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine() : TestEngine(Options{}) {}

TestEngine::TestEngine(Options options) {
  if (options.dataDir.empty()) {
    dataDir_ = MakeTempDir("vrel-test");
    ownsDataDir_ = true;
  } else {
    dataDir_ = options.dataDir;
  }
  clock_ = std::make_shared<engine::ManualClock>();
  log_ = std::make_shared<std::vector<std::string>>();
  // The sink captures its own reference to the list, not this object.
  auto log = log_;
  previousSink_ = engine::Log::SetSink([log](engine::LogLevel, std::string_view line) { log->emplace_back(line); });
  engine::EngineConfig config;
  config.video = options.video;
  config.width = options.width;
  config.height = options.height;
  config.dataDir = dataDir_;
  config.assetsDir = options.assetsDir;
  config.timing = options.timing;
  // Tests repeat: one fixed seed unless a test asks for another.
  config.seed = options.seed.value_or(1);
  if (options.timing == engine::EngineConfig::Timing::Clock) config.clock = clock_;
  engine_ = std::make_unique<engine::EngineApp>(config);
}

TestEngine::~TestEngine() {
  // The engine closes first, while its log sink and data folder are still there for what it writes
  // on the way out.
  engine_.reset();
  engine::Log::SetSink(previousSink_);
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestEngine::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(dt);
    engine_->Frame();
  }
}

void TestEngine::StepSeconds(double seconds, double dt) {
  // Repeated sums of dt round, so without the small margin a clock just short of the target would
  // run one frame too many: 0.5 s at 1/60 is meant to be 30 frames.
  double target = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < target) Step(1, dt);
}

void TestEngine::RegisterScene(std::string name, std::function<void()> builder) {
  engine::SceneManager::Register(std::move(name), std::move(builder));
}

void TestEngine::LoadScene(std::string_view name) { engine::SceneManager::LoadScene(name); }

void TestEngine::Tap(engine::Vec2 position) {
  using Type = engine::InputEvent::Type;
  using engine::InputEvent;
  engine::Input::Inject(InputEvent::Pointer(Type::PointerMove, position));
  engine::Input::Inject(InputEvent::Pointer(Type::PointerDown, position));
  engine::Input::Inject(InputEvent::Pointer(Type::PointerUp, position));
  Step(2);
}

void TestEngine::PressKey(engine::KeyCode key) {
  using Type = engine::InputEvent::Type;
  engine::Input::Inject(engine::InputEvent::Key(Type::KeyDown, key));
  engine::Input::Inject(engine::InputEvent::Key(Type::KeyUp, key));
  Step(2);
}

engine::GameObject* TestEngine::Find(std::string_view name) const {
  for (engine::GameObject* go : engine::AllGameObjects(true)) {
    if (go->name() == name) return go;
  }
  return nullptr;
}

bool TestEngine::LogContains(std::string_view text) const {
  for (const auto& line : *log_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testing_support
