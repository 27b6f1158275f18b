/*
 * Relays TCP connections on one background thread and cuts them after a random number of reply
 * bytes. The constructor opens the listener and a wake pipe, then starts run(), which polls those
 * two and both sockets of each link. accept_one() pairs a client with an upstream connection and
 * draws its budget, and forward() spends that budget. The links belong to the relay thread until
 * the destructor has joined it; the byte limits and counters are atomic because the test's thread
 * uses them meanwhile.
 */
#include "fault_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "loopback.h"

namespace tarvenza::test {

namespace {

constexpr std::size_t RELAY_CHUNK = 16 * 1024;
// A peer that stops reading fails the relay's send after this, rather than stalling it.
constexpr timeval SEND_LIMIT{5, 0};

int connect_loopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// send() may take only part of the data, so this loops until all of it is gone. MSG_NOSIGNAL makes
// a closed peer an error return instead of a SIGPIPE that would end the test program. A send that
// hits the socket's time limit also returns false.
bool send_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FaultProxy::FaultProxy(int upstream_port, std::uint32_t seed)
    : upstream_port_(upstream_port), random_(seed) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    sockaddr_in bound{};
    // Port 0 lets the system choose, and getsockname() tells which port it was. On a failure port_
    // stays -1, so running() is false, no thread starts, and the destructor closes whatever was
    // opened.
    if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return;
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this] { run(); });
}

FaultProxy::~FaultProxy() {
    if (thread_.joinable()) {
        // The byte wakes the poll(), which has no timeout. Joining comes before the closing below,
        // so the thread no longer uses the links or descriptors.
        const char stop = 's';
        (void)!::write(wake_[1], &stop, 1);
        thread_.join();
    }
    for (Link& link : links_) close_link(link);
    for (const int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

void FaultProxy::cut_between(std::int64_t min_bytes, std::int64_t max_bytes) {
    min_bytes_ = min_bytes;
    // The distribution needs a maximum no smaller than its minimum: cut_between(500, 100) stores
    // 500 for both.
    max_bytes_ = std::max(min_bytes, max_bytes);
}

void FaultProxy::run() {
    std::vector<pollfd> watched;
    for (;;) {
        watched.clear();
        // The order fixes the indexes used below: 0 is the wake pipe, 1 the listener, and link i
        // has 2 + 2i and 3 + 2i, so link 1 sits at 4 and 5.
        watched.push_back({wake_[0], POLLIN, 0});
        watched.push_back({listener_, POLLIN, 0});
        for (const Link& link : links_) {
            watched.push_back({link.client, POLLIN, 0});
            watched.push_back({link.server, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[0].revents != 0) return;
        // Links are visited by index: accepting below may grow the list.
        const std::size_t open_links = links_.size();
        for (std::size_t i = 0; i < open_links; ++i) {
            Link& link = links_[i];
            const short client_events = watched[2 + 2 * i].revents;
            const short server_events = watched[3 + 2 * i].revents;
            // Hang-ups and errors count as events too; recv() then reports them. Once the client
            // side has failed, the server side is not read.
            const bool alive = (client_events == 0 || forward(link, true)) &&
                               (server_events == 0 || forward(link, false));
            if (!alive) close_link(link);
        }
        // Erasing waits until the loop is over, since removing a link earlier would shift the
        // others away from their watched entries.
        std::erase_if(links_, [](const Link& link) { return link.client < 0; });
        if (watched[1].revents != 0) accept_one();
    }
}

void FaultProxy::accept_one() {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = connect_loopback(upstream_port_);
    if (server < 0) {
        ::close(client);
        return;
    }
    for (const int fd : {client, server})
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &SEND_LIMIT, sizeof SEND_LIMIT);
    Link link{client, server, -1};
    // With a maximum of 0 the budget stays -1 and the link is never cut.
    if (max_bytes_ > 0)
        link.budget = std::uniform_int_distribution<std::int64_t>(min_bytes_.load(),
                                                                  max_bytes_.load())(random_);
    links_.push_back(link);
    ++connections_;
}

bool FaultProxy::forward(Link& link, bool from_client) {
    char buffer[RELAY_CHUNK];
    const ssize_t got = ::recv(from_client ? link.client : link.server, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) return true;
    // Either side closing ends the whole link; there is no half-closed state.
    if (got <= 0) return false;
    if (from_client) return send_all(link.server, buffer, static_cast<std::size_t>(got));

    std::size_t size = static_cast<std::size_t>(got);
    // With a budget of 20000, a full chunk of 16384 leaves 3616; the next full chunk is trimmed to
    // 3616 and the link ends. A chunk that exactly uses up the budget also counts as a cut.
    const bool cut = link.budget >= 0 && static_cast<std::int64_t>(size) >= link.budget;
    if (cut) size = static_cast<std::size_t>(link.budget);
    const bool sent = send_all(link.client, buffer, size);
    relayed_ += static_cast<std::int64_t>(size);
    if (link.budget >= 0) link.budget -= static_cast<std::int64_t>(size);
    if (cut) ++cuts_;
    return sent && !cut;
}

void FaultProxy::close_link(Link& link) {
    for (int* fd : {&link.client, &link.server}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

}  // namespace tarvenza::test
