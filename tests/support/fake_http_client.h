#pragma once
// An HttpClient that sends nothing: it keeps every request with its callback, and the test
// answers each one when it likes, with any status and body (garbage, time-outs as status 0),
// or never.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/json_util.h"
#include "platform/net/http_client.h"

namespace tarvenza::test {

class FakeHttpClient final : public HttpClient {
public:
    struct Sent {
        RequestId id = 0;
        HttpRequest request;
        HttpDone done;  // empty once answered or cancelled
    };

    RequestId send(HttpRequest request, HttpDone done) override {
        sent.push_back({++last_id_, std::move(request), std::move(done)});
        return last_id_;
    }
    RequestId download(DownloadRequest, HttpProgress, HttpDone) override {
        ADD_FAILURE() << "the service client downloads nothing";
        return 0;
    }
    bool cancel(RequestId id) override {
        for (Sent& s : sent)
            if (s.id == id && s.done) {
                s.done = nullptr;
                return true;
            }
        return false;
    }
    void poll() override {}
    std::size_t active() const override {
        std::size_t n = 0;
        for (const Sent& s : sent) n += s.done ? 1 : 0;
        return n;
    }

    // Delivers the reply of request `index` (in the order sent).
    void answer(std::size_t index, int status, std::string body = "") {
        ASSERT_LT(index, sent.size());
        HttpDone done = std::move(sent[index].done);
        ASSERT_TRUE(done) << "request " << index << " was answered already";
        sent[index].done = nullptr;
        done(status, std::move(body));
    }
    void answer_last(int status, std::string body = "") {
        ASSERT_FALSE(sent.empty()) << "nothing was sent";
        answer(sent.size() - 1, status, std::move(body));
    }
    void answer_json(int status, const Json& body) { answer_last(status, body.dump()); }

    const HttpRequest& last() const { return sent.back().request; }
    Json last_body() const { return parse_json(last().body); }

    std::vector<Sent> sent;

private:
    RequestId last_id_ = 0;
};

}  // namespace tarvenza::test
