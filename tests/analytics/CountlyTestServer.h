#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vendrosil::analytics::test
{

/** A Countly server for the tests, on 127.0.0.1 only.

    It checks every request as a Countly server does ("app_key" must be the configured key,
    "device_id" must be present and not empty, and with a salt configured "checksum256" must be the
    SHA-256 of the raw body without its "&checksum256=..." pair, followed by the salt, compared
    ignoring case), records every request, valid or not, and answers as told. A request that fails a
    check gets HTTP 400 and an error body, whatever the reply mode.
*/
class CountlyTestServer
{
public:
    enum class Reply
    {
        success,    ///< HTTP 200, {"result":"Success"}
        error,      ///< HTTP 500 with an error body
        nonSuccess, ///< HTTP 200 with a body that does not report success
        slow,       ///< success after getSlowReplyDelay()
        noReply,    ///< reads the request and holds the connection open without answering
        trickle,    ///< answers success one byte a second, until the server stops
        custom      ///< the status and body given to setCustomReply
    };

    struct Request
    {
        juce::String method;
        juce::String path;
        juce::StringPairArray headers;
        juce::String body;
        /** The body's (or for a GET, the query's) pairs in order, names and values unescaped. */
        std::vector<std::pair<juce::String, juce::String>> parameters;
        bool appKeyValid = false;
        bool deviceIdValid = false;
        bool checksumValid = false;
        bool accepted = false;
        /** Accepted and answered {"result":"Success"} (modes success and slow). */
        bool delivered = false;

        juce::StringArray getParameterNames() const;
        bool hasParameter(const juce::String& name) const;
        /** The first value of the name; empty when absent. */
        juce::String getParameter(const juce::String& name) const;
    };

    /** An empty salt means the server checks no checksum. Port 0 takes a free port. */
    CountlyTestServer(juce::String appKey, juce::String checksumSalt, int port = 0);
    ~CountlyTestServer();

    /** Listens on 127.0.0.1; false when the port cannot be bound. */
    bool start();
    /** Closes every connection, held ones included, and stops listening. */
    void stop();
    bool isRunning() const;

    int getPort() const;
    /** http://127.0.0.1:<port> */
    juce::URL getUrl() const;

    void setReply(Reply newReply);
    void setSlowReplyDelay(int milliseconds);
    /** Selects Reply::custom with this status and body. */
    void setCustomReply(int status, const juce::String& body);
    int getSlowReplyDelay() const;

    std::vector<Request> getRequests() const;
    /** Only the requests that passed every check. */
    std::vector<Request> getAcceptedRequests() const;
    /** Only the accepted requests that were answered with success. */
    std::vector<Request> getDeliveredRequests() const;
    int getNumRequests() const;
    /** Waits until at least count requests have been recorded; false on time-out. */
    bool waitForRequests(int count, int timeoutMilliseconds) const;
    /** Waits until at least count requests are being handled or have been recorded. */
    bool waitForConnections(int count, int timeoutMilliseconds) const;
    void clearRequests();

    /** The checksum a Countly server expects for a raw body (without its checksum pair). */
    static juce::String computeChecksum(const juce::String& bodyWithoutChecksum, const juce::String& salt);

private:
    void acceptLoop();
    void handleConnection(int socket);
    Request checkRequest(Request request) const;

    const juce::String appKey;
    const juce::String checksumSalt;
    int port;
    int listenSocket = -1;

    std::atomic<bool> running{false};
    std::atomic<Reply> reply{Reply::success};
    std::atomic<int> slowReplyDelay{3000};
    int customStatus = 200;  // guarded by lock
    juce::String customBody; // guarded by lock

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<Request> requests;
    int connectionsSeen = 0;
    std::vector<int> openSockets;

    std::thread acceptThread;
    std::vector<std::thread> connectionThreads;

    JUCE_DECLARE_NON_COPYABLE(CountlyTestServer)
};

} // namespace vendrosil::analytics::test
