// The speech-dispatcher connection: the few calls of its client library, found with dlsym. Their
// declarations are written here from the library's C interface, so building needs no headers of it.
#include "toolkit/platform/speech_dispatcher_client.h"
#include "toolkit/base/library_symbol.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace toolkit::platform {

namespace {

using base::FindSymbol;

// The library's connection modes and message priorities (its ABI values).
constexpr int kModeSingle = 0;
// Every line goes with the "message" priority: lines of this priority queue behind each other and
// only a Cancel cuts them off. The lower "text" priority is not safe here: speech-dispatcher drops
// a text line that arrives right after a Cancel, or while a message line is being spoken.
constexpr int kPriorityMessage = 2;

using OpenCall = void* (*)(const char* clientName, const char* connectionName, const char* userName, int mode,
                           void* address, int autospawn, char** error);
using SayCall = int (*)(void* connection, int priority, const char* text);
using ConnectionCall = int (*)(void* connection);
using SetTextCall = int (*)(void* connection, const char* value);
using CloseCall = void (*)(void* connection);

} // namespace

struct SpeechDispatcherClient::Calls {
    OpenCall open;
    SayCall say;
    ConnectionCall cancel;
    SetTextCall setLanguage;
    CloseCall close;
};

std::unique_ptr<SpeechDispatcherClient> SpeechDispatcherClient::Connect(const std::string& clientName,
                                                                        std::string& problem)
{
    // Kept loaded once found: the connection's own threads and atexit work may live in it.
    static Calls calls;
    static void* library = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    static const bool found =
        library && FindSymbol(library, "spd_open2", calls.open) && FindSymbol(library, "spd_say", calls.say) &&
        FindSymbol(library, "spd_cancel", calls.cancel) && FindSymbol(library, "spd_set_language", calls.setLanguage) &&
        FindSymbol(library, "spd_close", calls.close);
    if (!found) {
        problem = library ? "libspeechd.so.2 lacks the calls it needs" : "speech-dispatcher is not installed";
        return nullptr;
    }
    char* error = nullptr;
    // No address: the library's default, which $SPEECHD_ADDRESS overrides.
    void* connection = calls.open(clientName.c_str(), "main", nullptr, kModeSingle, nullptr, 1, &error);
    if (!connection) {
        problem = "cannot reach speech-dispatcher";
        if (error) {
            std::string reason(error);
            while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
                reason.pop_back();
            // The library's reason runs on over several sentences and lines; the first says enough.
            reason.resize(std::min(reason.find(". "), reason.find('\n')));
            if (!reason.empty())
                problem += " (" + reason + ")";
        }
        std::free(error);
        return nullptr;
    }
    std::free(error);
    return std::unique_ptr<SpeechDispatcherClient>(new SpeechDispatcherClient(&calls, connection));
}

SpeechDispatcherClient::SpeechDispatcherClient(const Calls* calls, void* connection)
    : m_Calls(calls)
    , m_Connection(connection)
{}

SpeechDispatcherClient::~SpeechDispatcherClient() { m_Calls->close(m_Connection); }

bool SpeechDispatcherClient::Say(const std::string& text)
{
    return m_Calls->say(m_Connection, kPriorityMessage, text.c_str()) >= 0;
}

bool SpeechDispatcherClient::Cancel() { return m_Calls->cancel(m_Connection) == 0; }

bool SpeechDispatcherClient::SetLanguage(const std::string& language)
{
    return m_Calls->setLanguage(m_Connection, language.c_str()) == 0;
}

} // namespace toolkit::platform
