/*
 * Runs HTTP requests side by side on one curl multi handle, driven by whoever calls poll. send and
 * download build a CurlTransfer and hand it to Impl::start, which puts it in running, or queues a
 * status 0 reply in pending when the setup failed. poll advances curl, turns finished transfers
 * into Delivery records and only then calls the callbacks, progress before replies. cancel
 * searches running, pending and delivering, so a request can be dropped at every stage until its
 * reply callback starts.
 */
#include "platform/net/curl_http_client.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/net/curl_transfer.h"

namespace tarvenza {

namespace {

void init_curl_once() {
    // curl_global_init sets up state for the whole process, so it runs once however many clients
    // are made, and before the first multi handle.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// A finished (or refused) request waiting for its callback.
struct Delivery {
    RequestId id = 0;
    HttpDone done;
    int status = 0;
    std::string body;
};

}  // namespace

struct CurlHttpClient::Impl {
    // Declared before running, so it is destroyed after the easy handles; the destructor body has
    // already detached them by then.
    std::unique_ptr<CURLM, MultiDeleter> multi;
    std::map<RequestId, std::unique_ptr<CurlTransfer>> running;
    std::vector<Delivery> pending;     // delivered by the next poll
    std::vector<Delivery> delivering;  // being delivered by this poll
    RequestId next_id = 1;
    bool polling = false;
    std::string ca_file;

    Impl() : multi(curl_multi_init()) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        for (auto& [id, transfer] : running)
            curl_multi_remove_handle(multi.get(), transfer->handle());
    }

    RequestId start(std::unique_ptr<CurlTransfer> transfer, bool prepared) {
        const RequestId id = transfer->id();
        if (!prepared || !multi ||
            curl_multi_add_handle(multi.get(), transfer->handle()) != CURLM_OK) {
            // A refusal is queued rather than reported here, so the callback comes from a later
            // poll and never runs before the caller has its id.
            pending.push_back({id, transfer->take_done(), 0, {}});
            return id;
        }
        running.emplace(id, std::move(transfer));
        return id;
    }

    void collect_finished() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* owner = nullptr;
            // prepare_common stored the transfer's own address here, which leads from curl's
            // handle back to its owner.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = reinterpret_cast<CurlTransfer*>(owner);
            // The result must be read before curl_multi_remove_handle, which makes msg invalid.
            const int status = transfer->finish(msg->data.result);
            curl_multi_remove_handle(multi.get(), msg->easy_handle);
            // Progress the finish produced (the last bytes) goes out before the reply.
            report_progress(*transfer);
            pending.push_back(
                {transfer->id(), transfer->take_done(), status, transfer->take_body()});
            running.erase(transfer->id());
        }
    }

    struct ProgressCall {
        RequestId id = 0;
        HttpProgress callback;
        CurlTransfer::Progress progress;
    };
    // Filled while curl is being served and called later by poll. The copied callback stays usable
    // when it cancels its own request and so destroys the transfer.
    std::vector<ProgressCall> progress_calls;

    void report_progress(CurlTransfer& transfer) {
        if (const auto p = transfer.take_progress())
            progress_calls.push_back({transfer.id(), transfer.progress_callback(), *p});
    }

    // Not cancelled yet: still running, or finished and waiting for its reply.
    bool live(RequestId id) const {
        if (running.contains(id)) return true;
        return std::any_of(pending.begin(), pending.end(),
                           [&](const Delivery& d) { return d.id == id && d.done; });
    }
};

CurlHttpClient::CurlHttpClient() {
    init_curl_once();
    impl_ = std::make_unique<Impl>();
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::set_ca_file(std::string path) { impl_->ca_file = std::move(path); }

RequestId CurlHttpClient::send(HttpRequest request, HttpDone done) {
    auto transfer = std::make_unique<CurlTransfer>(impl_->next_id++, std::move(done));
    // trust needs the easy handle that prepare creates, so it runs second and is skipped when
    // prepare fails.
    const bool prepared = transfer->prepare(request) && transfer->trust(impl_->ca_file);
    return impl_->start(std::move(transfer), prepared);
}

RequestId CurlHttpClient::download(DownloadRequest request, HttpProgress progress, HttpDone done) {
    auto transfer = std::make_unique<CurlTransfer>(impl_->next_id++, std::move(done));
    const bool prepared =
        transfer->prepare(request, std::move(progress)) && transfer->trust(impl_->ca_file);
    return impl_->start(std::move(transfer), prepared);
}

bool CurlHttpClient::cancel(RequestId id) {
    auto& impl = *impl_;
    if (const auto it = impl.running.find(id); it != impl.running.end()) {
        curl_multi_remove_handle(impl.multi.get(), it->second->handle());
        impl.running.erase(it);
        return true;
    }
    for (auto* list : {&impl.pending, &impl.delivering}) {
        for (Delivery& d : *list) {
            if (d.id == id && d.done) {
                // The entry is emptied, not erased: poll may be looping over delivering when a
                // callback calls cancel.
                d.done = nullptr;
                return true;
            }
        }
    }
    return false;
}

void CurlHttpClient::poll() {
    auto& impl = *impl_;
    if (impl.polling) return;  // a callback polling again must not deliver out of order
    impl.polling = true;
    int still_running = 0;
    if (impl.multi) curl_multi_perform(impl.multi.get(), &still_running);
    for (auto& [id, transfer] : impl.running) impl.report_progress(*transfer);
    if (impl.multi) impl.collect_finished();

    // Callbacks may start or cancel requests: they run only after the bookkeeping is done.
    for (const auto& call : std::exchange(impl.progress_calls, {}))
        if (impl.live(call.id)) call.callback(call.progress.bytes, call.progress.total);
    // Requests refused inside a reply callback land in the fresh pending list and wait for the
    // next poll, so the list looped over here does not grow.
    impl.delivering = std::exchange(impl.pending, {});
    for (Delivery& d : impl.delivering) {
        HttpDone done = std::move(d.done);
        d.done = nullptr;
        if (done) done(d.status, std::move(d.body));
    }
    impl.delivering.clear();
    impl.polling = false;
}

std::size_t CurlHttpClient::active() const { return impl_->running.size() + impl_->pending.size(); }

}  // namespace tarvenza
