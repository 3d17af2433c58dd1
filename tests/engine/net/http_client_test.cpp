/*
 * Runs the HTTP client against a local server and checks how answers, failures and cancellations
 * reach their callbacks. A request is sent from the test thread, and its callback runs while the
 * engine is being stepped, so the tests step until the callback has left its mark. The fixture's
 * routes record a header, echo a body, hold their answer, return a large body or return a picture.
 * A handler waiting on the slow route stays blocked until the test calls Release. The shutdown
 * test builds its own server and engine, because it has to destroy the engine first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/codec/image.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform_system.h"
#include "support/local_http_server.h"
#include "support/net_steps.h"
#include "support/test_engine.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using engine::HttpResult;
using testing_support::StepUntil;

// Turns the result into text so that a failed comparison prints a word rather than a number. The
// switch has no default, which lets a compiler warn when a new enum value is left out; a value
// outside the enum gives "?".
std::string Name(HttpResult r) {
  switch (r) {
    case HttpResult::Success: return "Success";
    case HttpResult::ProtocolError: return "ProtocolError";
    case HttpResult::ConnectionError: return "ConnectionError";
    case HttpResult::TimedOut: return "TimedOut";
    case HttpResult::TooLarge: return "TooLarge";
    case HttpResult::DataProcessingError: return "DataProcessingError";
    case HttpResult::InvalidRequest: return "InvalidRequest";
  }
  return "?";
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Runs once before the fixture's first test. Clients that honour no_proxy then reach the
  // loopback server directly even where the environment sets a proxy; the final 1 overwrites an
  // existing value.
  static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

  void SetUp() override {
    auto& s = server.server();
    s.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads seenToken on its own, so both
      // sides take the mutex.
      std::lock_guard lock(mutex);
      seenToken = req.get_header_value("X-Token");
      res.set_header("X-Test", "yes");
      res.set_content("hi there", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Nineteen characters are exactly "multipart/form-data", which cuts off the boundary that
      // differs between requests. A url-encoded form is therefore reported as
      // "application/x-www-f".
      std::string out = req.get_header_value("Content-Type").substr(0, 19) + "|";
      // The server library puts multipart fields in files and url-encoded ones in params. Both are
      // ordered by key, so the echoed text doesn't depend on the order of sending.
      if (req.files.empty()) {
        for (const auto& [k, v] : req.params) out += k + "=" + v + ";";
        if (req.params.empty()) out += req.body;
      } else {
        for (const auto& [k, f] : req.files) out += k + "=" + f.content + "(" + f.filename + ");";
      }
      res.set_content(out, "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.WaitForRelease();
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    s.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
      engine::Image image(2, 2);
      // One pixel away from the origin gets a distinct red value, so the download test checks both
      // the decoding and the pixel's place.
      image.Pixel(1, 0)[0] = 200;
      image.Pixel(1, 0)[3] = 255;
      auto png = engine::EncodePng(image);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Starts only after the routes are registered, so no request can arrive before its handler
    // exists.
    server.Start();
  }

  HttpClient& http() { return HttpClient::Current(); }

  // The server outlives the engine, whose client closes the kept-alive connections.
  testing_support::LocalHttpServer server;
  // Created with the fixture and not stepped in SetUp, so each test begins at frame zero.
  testing_support::TestEngine t;
  std::mutex mutex;
  std::string seenToken;
};

TEST_F(HttpClientTest, GetCarriesHeadersBothWaysAndDeliversOnTheMainThreadAtFrameStart) {
  engine::HttpRequest request;
  request.url = server.Url("/hello");
  request.headers = {{"X-Token", "abc123"}};
  std::optional<HttpResponse> got;
  // Stays at -1 unless the callback runs, so the later check for at least 1 also shows that the
  // answer came during a stepped frame.
  int frameOfAnswer = -1;
  auto handle = http().Send(request, [&](HttpResponse& r) {
    // The response is passed by reference and may be moved from, which keeps it usable after the
    // callback returns.
    got = std::move(r);
    frameOfAnswer = engine::Time::frameCount();
  });
  EXPECT_TRUE(handle.IsPending());
  ASSERT_TRUE(StepUntil(t, [&] { return got.has_value(); }));
  EXPECT_FALSE(handle.IsPending());
  EXPECT_EQ(Name(got->result), "Success");
  EXPECT_EQ(got->statusCode, 200);
  EXPECT_EQ(got->text(), "hi there");
  // Header names are matched without regard to case: the server sent "X-Test".
  EXPECT_EQ(got->Header("x-TEST"), "yes");
  EXPECT_TRUE(got->error.empty());
  EXPECT_GE(frameOfAnswer, 1);
  std::lock_guard lock(mutex);
  EXPECT_EQ(seenToken, "abc123");
}

TEST_F(HttpClientTest, PostSendsRawBodiesAndBothKindsOfForm) {
  std::map<std::string, std::string> answers;
  http().Post(server.Url("/echo"), R"({"a":1})", "application/json",
              [&](HttpResponse& r) { answers["raw"] = r.text(); });
  // The value contains a space, an ampersand and an equals sign. Unless they were escaped, the
  // server would split it into different fields.
  http().PostForm(server.Url("/echo"), {{"name", "a b&c=d"}, {"x", "1"}}, [&](HttpResponse& r) { answers["form"] = r.text(); });
  engine::HttpRequest multipart;
  multipart.method = engine::HttpMethod::Post;
  multipart.url = server.Url("/echo");
  multipart.multipart = true;
  // Each entry holds name, content, file name and content type. The first carries control bytes to
  // show that content passes unchanged; the second has no file name and is echoed as "Bob()".
  multipart.form = {{"level", std::string("\x01\x02", 2), "level.bytes", "application/octet-stream"}, {"nick", "Bob", "", ""}};
  http().Send(multipart, [&](HttpResponse& r) { answers["multipart"] = r.text(); });
  // Each callback fills its own key, so the three answers may come in any order.
  ASSERT_TRUE(StepUntil(t, [&] { return answers.size() == 3; }));
  EXPECT_EQ(answers["raw"], "application/json|{\"a\":1}");
  EXPECT_EQ(answers["form"], "application/x-www-f|name=a b&c=d;x=1;");
  EXPECT_EQ(answers["multipart"], "multipart/form-data|level=\x01\x02(level.bytes);nick=Bob();");
}

TEST_F(HttpClientTest, EveryKindOfFailureReachesItsCallbackAsAnError) {
  std::map<std::string, std::string> results;
  // Builds a callback that stores its outcome under the given name. The name is captured by value
  // because the callback runs after record has returned. A missing error text adds " no-error", so
  // the final map comparison checks the texts as well.
  auto record = [&](std::string name) {
    return [&results, name](HttpResponse& r) {
      results[name] = Name(r.result) + " " + std::to_string(r.statusCode) + (r.error.empty() ? " no-error" : "");
    };
  };
  http().Get(server.Url("/missing"), record("404"));
  http().Get("http://127.0.0.1:" + std::to_string(testing_support::ClosedLoopbackPort()) + "/", record("refused"));
  engine::HttpRequest slow;
  slow.url = server.Url("/slow");
  slow.timeoutSeconds = 0.3;
  http().Send(slow, record("timeout"));
  engine::HttpRequest big;
  big.url = server.Url("/big");
  // The body has 5000 bytes against a limit of 1000. The status is still 200, because the status
  // line arrives before the body grows too long.
  big.maxResponseBytes = 1000;
  http().Send(big, record("too large"));
  http().Get("ftp://127.0.0.1/file", record("not http"));
  engine::HttpRequest injected;
  injected.url = server.Url("/hello");
  // A line break inside a header value would begin a second header line, so the request is refused
  // with status 0.
  injected.headers = {{"X-A", "1\r\nX-Evil: 2"}};
  http().Send(injected, record("header injection"));
  // The transfer succeeds with 200, but "hi there" can't be decoded as an image, so the failure is
  // reported as a processing error.
  http().GetImage(server.Url("/hello"), record("not a picture"));
  // Refused by the resolver itself (a label over 63 bytes): nothing leaves the machine.
  http().Get("http://" + std::string(64, 'a') + ".invalid/", record("unresolvable"));

  ASSERT_TRUE(StepUntil(t, [&] { return results.size() == 8; }));
  // Frees the handler still held by the timed-out request.
  server.Release();
  std::map<std::string, std::string> expected = {
      {"404", "ProtocolError 404"},
      {"refused", "ConnectionError 0"},
      {"timeout", "TimedOut 0"},
      {"too large", "TooLarge 200"},
      {"not http", "InvalidRequest 0"},
      {"header injection", "InvalidRequest 0"},
      {"not a picture", "DataProcessingError 200"},
      {"unresolvable", "ConnectionError 0"},
  };
  EXPECT_EQ(results, expected);  // and none ends without an error text
}

TEST_F(HttpClientTest, TheClientLimitAppliesWhenTheRequestSetsNone) {
  // One byte below the 5000 that /big sends, so the smallest possible excess already counts as too
  // large.
  http().SetMaxResponseBytes(4999);
  std::optional<HttpResponse> got;
  http().Get(server.Url("/big"), [&](HttpResponse& r) { got = std::move(r); });
  ASSERT_TRUE(StepUntil(t, [&] { return got.has_value(); }));
  EXPECT_EQ(Name(got->result), "TooLarge");
  // The part that was received before the limit was hit is not handed over.
  EXPECT_TRUE(got->body.empty());
}

TEST_F(HttpClientTest, FramesKeepRunningWhileASlowAnswerIsPending) {
  bool answered = false;
  std::string text;
  http().Get(server.Url("/slow"), [&](HttpResponse& r) {
    answered = true;
    text = r.text();
  });
  // Stepping must return although the answer is held back; a client that blocked the main thread
  // would never get to Release.
  t.Step(60);  // one second on the manual clock; the server holds its answer
  EXPECT_EQ(engine::Time::frameCount(), 60);
  EXPECT_FALSE(answered);
  server.Release();
  int frames = 0;
  ASSERT_TRUE(StepUntil(t, [&] { return answered; }, 10, &frames));
  EXPECT_EQ(text, "late");
  EXPECT_GE(frames, 1);
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBackAndCallbacksMayChainRequests) {
  std::vector<std::string> calls;
  auto slow = http().Get(server.Url("/slow"), [&](HttpResponse&) { calls.push_back("slow"); });
  // Cancelled after it finished but before its frame came: still silent.
  auto quick = http().Get(server.Url("/hello"), [&](HttpResponse&) { calls.push_back("quick"); });
  // No frame has run since the request was sent, so its callback can't have been called yet,
  // however fast the server was.
  quick.Cancel();
  http().Get(server.Url("/hello"), [&](HttpResponse& r) {
    calls.push_back("first " + r.text());
    // Sending from within a callback must work while the client is still delivering answers.
    http().Get(server.Url("/hello"), [&](HttpResponse& again) { calls.push_back("second " + again.text()); });
  });
  t.Step();
  slow.Cancel();
  EXPECT_FALSE(slow.IsPending());
  server.Release();
  ASSERT_TRUE(StepUntil(t, [&] { return calls.size() == 2; }));
  // Ten more frames give a wrongly kept callback the chance to show itself before the list is
  // compared.
  t.Step(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"first hi there", "second hi there"}));
  EXPECT_EQ(http().pendingCount(), 0u);
}

TEST_F(HttpClientTest, PictureDownloadsArriveDecoded) {
  std::optional<HttpResponse> got;
  http().GetImage(server.Url("/picture"), [&](HttpResponse& r) { got = std::move(r); });
  ASSERT_TRUE(StepUntil(t, [&] { return got.has_value(); }));
  ASSERT_TRUE(got->ok()) << got->error;
  // The decoded picture is optional in the response, so it is checked before being dereferenced.
  ASSERT_TRUE(got->image);
  EXPECT_EQ(got->image->width, 2);
  EXPECT_EQ(got->image->height, 2);
  EXPECT_EQ(got->image->Pixel(1, 0)[0], 200);
}

// The proxy exception is set again here because the fixture's suite setup doesn't run for this
// separate suite. The handle and the flag live outside the inner block so that they can be checked
// after the engine is gone.
TEST(HttpClientShutdownTest, AnEngineClosingWithARequestUnderWayCallsNothing) {
  ::setenv("no_proxy", "127.0.0.1,localhost", 1);
  testing_support::LocalHttpServer server;
  server.server().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    server.WaitForRelease();
    res.set_content("late", "text/plain");
  });
  server.Start();
  bool called = false;
  engine::HttpRequestHandle handle;
  {
    testing_support::TestEngine t;
    handle = HttpClient::Current().Get(server.Url("/slow"), [&](HttpResponse&) { called = true; });
    // Ending the block destroys the engine while the server still holds the answer. Release comes
    // later, so an engine that waited for the answer would hang here.
    t.Step(3);
  }
  server.Release();
  EXPECT_FALSE(called);
  EXPECT_FALSE(handle.IsPending());
  handle.Cancel();  // harmless once the client is gone
}

}  // namespace
