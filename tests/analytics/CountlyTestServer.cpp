/*
 * Runs a Countly HTTP endpoint on loopback for tests. One thread accepts connections and starts
 * one thread per socket. Each of those threads reads a single request up to its header end plus
 * Content-Length, parses the form pairs, checks the key, device ID and checksum, records the
 * result and then answers in the current reply mode. The mutex guards the recorded requests, the
 * connection count, the open sockets and the custom reply. The condition variable wakes test
 * threads in waitFor* and any connection that is waiting in the slow, trickle or noReply modes.
 * Stopping clears running, wakes every waiter, joins the accept thread, shuts down the sockets
 * still open and then joins all connection threads.
 */
#include "tests/analytics/CountlyTestServer.h"

#include <juce_cryptography/juce_cryptography.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

// Every test program that posts to this server links this file. JUCE's curl stream reads its
// handle without a lock in isError() while cancel() clears it under one, so cancelling a request in
// flight from another thread, as stopping a destination must, races inside JUCE. The read only
// decides whether the stream has failed, and the stream checks the handle again under its lock.
extern "C" const char* __tsan_default_suppressions() { return "race:juce::WebInputStream::Pimpl::isError\n"; }

namespace vendrosil::analytics::test
{

namespace
{
// Each blocking wait lasts at most this long before it checks running again, so stop() is noticed
// within about 20 ms.
constexpr int pollIntervalMilliseconds = 20;
// A connection that reaches this many bytes without a complete request stops reading and is closed
// without a reply.
constexpr size_t maximumRequestBytes = 1 << 20;

// Splits at '&' and then at the first '=' in each item, and unescapes both halves. For example,
// "a=1&b=x%20y" gives ("a","1") and ("b","x y"). An item with no '=' becomes a name with an empty
// value. Duplicate names are kept in order.
std::vector<std::pair<juce::String, juce::String>> parseFormText(const juce::String& text)
{
    std::vector<std::pair<juce::String, juce::String>> pairs;

    for (const auto& item : juce::StringArray::fromTokens(text, "&", {}))
    {
        // Skips the empty item made by "&&" or by a trailing '&'.
        if (item.isEmpty())
            continue;

        const auto name = item.upToFirstOccurrenceOf("=", false, false);
        const auto value = item.fromFirstOccurrenceOf("=", false, false);
        pairs.emplace_back(juce::URL::removeEscapeChars(name), juce::URL::removeEscapeChars(value));
    }

    return pairs;
}

/** Waits for the socket to become readable; false when the server stops first. */
bool waitReadable(int socket, const std::atomic<bool>& running)
{
    // A poll time-out returns to the loop head, so the running flag is checked again on every
    // interval.
    while (running)
    {
        pollfd descriptor{socket, POLLIN, 0};
        const auto ready = ::poll(&descriptor, 1, pollIntervalMilliseconds);

        if (ready > 0)
            return true;

        // An interrupted poll is retried, and any other poll error ends the wait as if the server
        // had stopped.
        if (ready < 0 && errno != EINTR)
            return false;
    }

    return false;
}

// send may write only part of the data, so this loops until every byte is out. MSG_NOSIGNAL turns
// a write to a closed peer into an error return instead of SIGPIPE. The result is false on an
// error or on a zero-byte send.
bool sendAll(int socket, const std::string& data)
{
    size_t sent = 0;

    while (sent < data.size())
    {
        const auto result = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);

        if (result <= 0)
            return false;

        sent += static_cast<size_t>(result);
    }

    return true;
}

// Content-Length counts UTF-8 bytes, not characters. "Connection: close" matches the one request
// that each connection serves.
std::string makeResponse(int status, const juce::String& reason, const juce::String& body)
{
    juce::String response;
    response << "HTTP/1.1 " << status << " " << reason << "\r\n"
             << "Content-Type: application/json\r\n"
             << "Content-Length: " << (int)body.getNumBytesAsUTF8() << "\r\n"
             << "Connection: close\r\n\r\n"
             << body;
    return response.toStdString();
}
} // namespace

juce::StringArray CountlyTestServer::Request::getParameterNames() const
{
    juce::StringArray names;

    for (const auto& pair : parameters)
        names.add(pair.first);

    return names;
}

// Goes through getParameterNames, so a name counts even when its value is empty.
bool CountlyTestServer::Request::hasParameter(const juce::String& name) const
{
    return getParameterNames().contains(name);
}

// With duplicate names, the first pair wins.
juce::String CountlyTestServer::Request::getParameter(const juce::String& name) const
{
    for (const auto& pair : parameters)
        if (pair.first == name)
            return pair.second;

    return {};
}

CountlyTestServer::CountlyTestServer(juce::String key, juce::String salt, int portToUse)
    : appKey(std::move(key)), checksumSalt(std::move(salt)), port(portToUse)
{
}

CountlyTestServer::~CountlyTestServer() { stop(); }

// Hashes the UTF-8 bytes of the body followed directly by the salt, with nothing between them.
juce::String CountlyTestServer::computeChecksum(const juce::String& bodyWithoutChecksum, const juce::String& salt)
{
    const auto text = bodyWithoutChecksum + salt;
    return juce::SHA256(text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
}

bool CountlyTestServer::start()
{
    // Calling start again while the server runs does nothing and reports success.
    if (running)
        return true;

    listenSocket = ::socket(AF_INET, SOCK_STREAM, 0);

    if (listenSocket < 0)
        return false;

    // Allows a fixed port to be bound again right after an earlier server on that port has closed.
    const int reuse = 1;
    ::setsockopt(listenSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));

    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Binds to loopback only, so the server cannot be reached from other hosts.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));

    if (::bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listenSocket, 16) != 0)
    {
        ::close(listenSocket);
        listenSocket = -1;
        return false;
    }

    // Reads back the address actually bound, so with port 0 getPort and getUrl report the port the
    // kernel picked.
    socklen_t length = sizeof(address);
    ::getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);

    // Set before the thread starts, because acceptLoop's wait ends at once while running is false.
    running = true;
    acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

// The steps run in order. The accept thread is joined before the sockets are shut down, so it
// cannot add a connection or a thread that this method would miss. A server that was never
// started, or is already stopped, returns at the first check.
void CountlyTestServer::stop()
{
    {
        // Under the lock, so that no waiter misses the change between its test and its wait.
        const std::lock_guard<std::mutex> guard(lock);

        if (!running)
            return;

        running = false;
    }

    // Wakes the test waits and every connection waiting in slow, trickle or noReply mode, so they
    // see that running is now false.
    changed.notify_all();

    if (acceptThread.joinable())
        acceptThread.join();

    {
        // Held connections end here: the client sees the connection close without a reply.
        const std::lock_guard<std::mutex> guard(lock);

        // shutdown and not close, because each connection thread still owns its descriptor and
        // closes it itself. The shutdown wakes a poll or recv that is blocked on it.
        for (auto socket : openSockets)
            ::shutdown(socket, SHUT_RDWR);
    }

    for (auto& thread : connectionThreads)
        thread.join();

    connectionThreads.clear();
    ::close(listenSocket);
    listenSocket = -1;
}

bool CountlyTestServer::isRunning() const { return running; }

int CountlyTestServer::getPort() const { return port; }

juce::URL CountlyTestServer::getUrl() const { return juce::URL("http://127.0.0.1:" + juce::String(port)); }

void CountlyTestServer::setReply(Reply newReply)
{
    const std::lock_guard<std::mutex> guard(lock);
    reply = newReply;
}

void CountlyTestServer::setSlowReplyDelay(int milliseconds) { slowReplyDelay = milliseconds; }

// Status and body are written under the same lock that the handler holds while building the
// response, so one response never mixes values from two calls.
void CountlyTestServer::setCustomReply(int status, const juce::String& body)
{
    const std::lock_guard<std::mutex> guard(lock);
    customStatus = status;
    customBody = body;
    reply = Reply::custom;
}

int CountlyTestServer::getSlowReplyDelay() const { return slowReplyDelay; }

// Returns a copy taken under the lock, so callers can inspect it while connection threads go on
// appending.
std::vector<CountlyTestServer::Request> CountlyTestServer::getRequests() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return requests;
}

// Filters a snapshot from getRequests, so the result does not change as new requests arrive.
std::vector<CountlyTestServer::Request> CountlyTestServer::getAcceptedRequests() const
{
    std::vector<Request> accepted;

    for (const auto& request : getRequests())
        if (request.accepted)
            accepted.push_back(request);

    return accepted;
}

std::vector<CountlyTestServer::Request> CountlyTestServer::getDeliveredRequests() const
{
    std::vector<Request> delivered;

    for (const auto& request : getRequests())
        if (request.delivered)
            delivered.push_back(request);

    return delivered;
}

int CountlyTestServer::getNumRequests() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(requests.size());
}

// Returns at once when the count is already reached. Each recorded request wakes this wait to
// check again.
bool CountlyTestServer::waitForRequests(int count, int timeoutMilliseconds) const
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds),
                            [&] { return static_cast<int>(requests.size()) >= count; });
}

// connectionsSeen rises as soon as a connection thread starts, before its request is read. A held
// or partial request therefore counts here while waitForRequests still waits for it.
bool CountlyTestServer::waitForConnections(int count, int timeoutMilliseconds) const
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(timeoutMilliseconds),
                            [&] { return connectionsSeen >= count; });
}

// Also resets the connection count, so later waits count from zero.
void CountlyTestServer::clearRequests()
{
    const std::lock_guard<std::mutex> guard(lock);
    requests.clear();
    connectionsSeen = 0;
}

void CountlyTestServer::acceptLoop()
{
    while (waitReadable(listenSocket, running))
    {
        const auto socket = ::accept(listenSocket, nullptr, nullptr);

        // A failed accept is skipped, and the loop waits for the next connection.
        if (socket < 0)
            continue;

        // Registering the socket and starting its thread both happen under the lock. The new
        // thread locks first to count itself, so it waits until both vectors are updated.
        const std::lock_guard<std::mutex> guard(lock);
        openSockets.push_back(socket);
        connectionThreads.emplace_back([this, socket] { handleConnection(socket); });
    }
}

// Takes the request by value and returns it with the check flags filled in. With a salt set and no
// "checksum256" pair, checksumValid keeps its default of false, and the request is rejected.
CountlyTestServer::Request CountlyTestServer::checkRequest(Request request) const
{
    request.appKeyValid = request.getParameter("app_key") == appKey;
    request.deviceIdValid = request.getParameter("device_id").isNotEmpty();

    if (checksumSalt.isEmpty())
    {
        request.checksumValid = true;
    }
    else if (request.hasParameter("checksum256"))
    {
        // As a Countly server does it: the raw body with the raw "&checksum256=..." pair removed.
        const auto rawText =
            request.method == "GET" ? request.path.fromFirstOccurrenceOf("?", false, false) : request.body;
        const auto given = request.getParameter("checksum256");
        const auto signedText = rawText.replace("&checksum256=" + given, {});
        request.checksumValid = computeChecksum(signedText, checksumSalt).equalsIgnoreCase(given);
    }

    // Only the path "/i", with any query removed, can be accepted. Every other path gets 400, even
    // when all checks pass.
    request.accepted = request.path.upToFirstOccurrenceOf("?", false, false) == "/i" && request.appKeyValid &&
                       request.deviceIdValid && request.checksumValid;
    return request;
}

void CountlyTestServer::handleConnection(int socket)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Counted before any byte is read, so waitForConnections sees a connection whose request
        // is still on its way.
        ++connectionsSeen;
    }
    changed.notify_all();

    std::string received;
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    bool continueSent = false;
    Request request;
    bool complete = false;

    while (!complete && received.size() < maximumRequestBytes && waitReadable(socket, running))
    {
        char buffer[4096];
        const auto count = ::recv(socket, buffer, sizeof(buffer), 0);

        if (count <= 0)
            break;

        received.append(buffer, static_cast<size_t>(count));

        // Headers are parsed once, on the first read that contains the blank line ending them.
        // Until that read arrives, the loop keeps reading.
        if (headerEnd == std::string::npos)
        {
            headerEnd = received.find("\r\n\r\n");

            if (headerEnd == std::string::npos)
                continue;

            const auto lines = juce::StringArray::fromLines(juce::String(received.substr(0, headerEnd)));
            const auto requestLine = juce::StringArray::fromTokens(lines[0], " ", {});
            request.method = requestLine[0];
            request.path = requestLine[1];

            // The header names are stored ignoring case, so a "content-length" header is still
            // found under "Content-Length".
            for (int i = 1; i < lines.size(); ++i)
                request.headers.set(lines[i].upToFirstOccurrenceOf(":", false, false).trim(),
                                    lines[i].fromFirstOccurrenceOf(":", false, false).trim());

            // Without the header the length is 0, and the request is complete once its headers
            // end.
            contentLength = static_cast<size_t>(request.headers["Content-Length"].getLargeIntValue());
        }

        // A client that sends "Expect: 100-continue" holds back the body until this interim reply
        // arrives. If the send fails, it is tried again on the next read.
        if (!continueSent && request.headers["Expect"].equalsIgnoreCase("100-continue"))
        {
            continueSent = sendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n");
        }

        // The body starts 4 bytes after headerEnd. For example, with headerEnd at 100 and a
        // Content-Length of 50, 154 bytes are needed.
        complete = received.size() >= headerEnd + 4 + contentLength;
    }

    if (complete)
    {
        // Exactly Content-Length bytes are taken as the body. Any bytes after them are ignored.
        request.body = juce::String::fromUTF8(received.data() + headerEnd + 4, static_cast<int>(contentLength));
        request.parameters = parseFormText(
            request.method == "GET" ? request.path.fromFirstOccurrenceOf("?", false, false) : request.body);
        request = checkRequest(request);
        // The mode is read once, so the delivered flag always matches the reply this connection
        // sends, even if setReply runs at the same time.
        const auto mode = reply.load();
        request.delivered = request.accepted && (mode == Reply::success || mode == Reply::slow);

        {
            const std::lock_guard<std::mutex> guard(lock);
            // The request is recorded and waiters are woken before any reply is sent, so a client
            // that has its answer finds its request already recorded.
            requests.push_back(request);
        }
        changed.notify_all();

        if (!request.accepted)
        {
            // Requests that fail a check get this answer whatever the reply mode.
            sendAll(socket, makeResponse(400, "Bad Request", "{\"result\":\"Request rejected\"}"));
        }
        else
        {
            switch (mode)
            {
            case Reply::success:
                sendAll(socket, makeResponse(200, "OK", "{\"result\":\"Success\"}"));
                break;
            case Reply::error:
                sendAll(socket, makeResponse(500, "Internal Server Error", "{\"result\":\"Internal error\"}"));
                break;
            case Reply::nonSuccess:
                sendAll(socket, makeResponse(200, "OK", "{\"result\":\"Queued for later\"}"));
                break;
            case Reply::slow:
            {
                std::unique_lock<std::mutex> guard(lock);
                // Waits for the delay but ends early when the server stops. The reply is still
                // attempted after that.
                changed.wait_for(guard, std::chrono::milliseconds(slowReplyDelay.load()), [this] { return !running; });
                guard.unlock();
                sendAll(socket, makeResponse(200, "OK", "{\"result\":\"Success\"}"));
                break;
            }
            case Reply::custom:
            {
                std::unique_lock<std::mutex> guard(lock);
                const auto response = makeResponse(customStatus, "Custom", customBody);
                guard.unlock();
                sendAll(socket, response);
                break;
            }
            case Reply::trickle:
            {
                // Sends one byte per second. When stop() wakes the wait, the remaining bytes are
                // dropped.
                const auto response = makeResponse(200, "OK", "{\"result\":\"Success\"}");

                for (size_t sent = 0; sent < response.size(); ++sent)
                {
                    std::unique_lock<std::mutex> guard(lock);

                    if (changed.wait_for(guard, std::chrono::seconds(1), [this] { return !running; }))
                        break;

                    guard.unlock();

                    if (!sendAll(socket, response.substr(sent, 1)))
                        break;
                }
                break;
            }
            case Reply::noReply:
            {
                std::unique_lock<std::mutex> guard(lock);
                // Holds the connection until the server stops. stop() then shuts the socket down,
                // and it is closed below without an answer.
                changed.wait(guard, [this] { return !running; });
                break;
            }
            }
        }
    }

    {
        // Removing and closing under the lock means that stop's shutdown pass never reaches a
        // descriptor that has already been closed and perhaps reused.
        const std::lock_guard<std::mutex> guard(lock);
        openSockets.erase(std::remove(openSockets.begin(), openSockets.end(), socket), openSockets.end());
        ::close(socket);
    }
}

} // namespace vendrosil::analytics::test
