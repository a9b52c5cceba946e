// The narrator's queue and thread. The caller's thread only queues; the narrator's thread asks
// whether speech is wanted, connects, and then speaks the queue in order.
#include "toolkit/platform/narrator.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "toolkit/platform/speech_dispatcher_client.h"

namespace toolkit::platform {

namespace {

// Undecided until the thread has asked `wanted` and connected. Once set, Off is never set back.
enum class State { Undecided, On, Off };

struct Request {
    // Cancel carries no text, and Language carries the language code in `text`.
    enum class Kind { Say, Cancel, Language } kind;
    std::string text;
};

// Lines that wait longer than this are dropped, oldest first: speech that far behind helps nobody.
constexpr std::size_t kMostWaiting = 32;

// One narrator serves the process (TheNarrator). Its mutex guards the queue, the state and the
// flags, and only its thread talks to the speech client.
class Narrator {
public:
    // The static instance is destroyed at program end, which stops and joins the thread if
    // StopNarrator was not called.
    ~Narrator() { Stop(); }

    void Start(NarratorStart start)
    {
        std::lock_guard lock(m_Mutex);
        // Only the first Start makes a thread. After Stop, or once speech is off, later calls do
        // nothing.
        if (m_Started || m_Stopping || m_State == State::Off)
            return;
        m_Started = true;
        // The start data is moved into the thread, which owns it for its whole run.
        m_Thread = std::thread([this, start = std::move(start)]() mutable { Run(std::move(start)); });
    }

    void Queue(Request request)
    {
        std::lock_guard lock(m_Mutex);
        if (m_State == State::Off)
            return;
        // What waits is older than an interruption: it would only be cut off.
        if (request.kind == Request::Kind::Cancel)
            std::erase_if(m_Waiting, [](const Request& r) { return r.kind == Request::Kind::Say; });
        // The cap is checked after a cancel's pruning. With 32 requests waiting, a new one drops
        // the oldest, whether a line, a Cancel or a Language.
        if (m_Waiting.size() >= kMostWaiting)
            m_Waiting.pop_front();
        m_Waiting.push_back(std::move(request));
        // Requests queued before the thread connects wait here and are served in order once it
        // does.
        m_Changed.notify_one();
    }

    bool MaySpeak()
    {
        std::lock_guard lock(m_Mutex);
        // Undecided counts as may speak, so callers keep queueing while the thread decides.
        return m_State != State::Off;
    }

    bool Speaks()
    {
        std::lock_guard lock(m_Mutex);
        return m_State == State::On;
    }

    void Stop()
    {
        {
            std::lock_guard lock(m_Mutex);
            // Set under the lock so the thread's wait predicate sees it. The thread may still be
            // in `wanted` or a client call, and join waits for that to end.
            m_Stopping = true;
            m_Changed.notify_one();
        }
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    // Clearing the queue drops what waited, and with the state Off, Queue ignores every later
    // request.
    void TurnOff()
    {
        std::lock_guard lock(m_Mutex);
        m_State = State::Off;
        m_Waiting.clear();
    }

    void Run(NarratorStart start)
    {
        // A start without `wanted` counts as yes.
        if (start.wanted && !start.wanted()) {
            TurnOff();
            return;
        }
        {
            // Stop may have come while `wanted` ran, and leaving here skips loading the client.
            std::lock_guard lock(m_Mutex);
            if (m_Stopping)
                return;
        }
        std::string problem;
        std::unique_ptr<SpeechDispatcherClient> client = SpeechDispatcherClient::Connect(start.clientName, problem);
        if (!client) {
            std::fprintf(stderr, "%s: speech: %s; nothing will be spoken\n", start.clientName.c_str(), problem.c_str());
            TurnOff();
            return;
        }
        std::unique_lock lock(m_Mutex);
        // On only once connected. Requests queued meanwhile are served in order below.
        m_State = State::On;
        while (true) {
            // Stopping wins over waiting requests: what is still queued at Stop is not spoken.
            m_Changed.wait(lock, [this] { return m_Stopping || !m_Waiting.empty(); });
            if (m_Stopping)
                break;
            Request request = std::move(m_Waiting.front());
            m_Waiting.pop_front();
            // The lock is released around the client call, so Queue and the other callers never
            // wait on speech.
            lock.unlock();
            bool ok = true;
            switch (request.kind) {
            case Request::Kind::Say: ok = client->Say(request.text); break;
            case Request::Kind::Cancel: ok = client->Cancel(); break;
            case Request::Kind::Language: ok = client->SetLanguage(request.text); break;
            }
            lock.lock();
            // Only a failed Say ends speech. A failed Cancel or Language is passed over.
            if (!ok && request.kind == Request::Kind::Say) {
                // The service went away: say so once and stay silent from now on.
                std::fprintf(stderr, "%s: speech: speech-dispatcher stopped answering; nothing more will be spoken\n",
                             start.clientName.c_str());
                m_State = State::Off;
                m_Waiting.clear();
                break;
            }
        }
        lock.unlock();
        // The client is closed on this thread, after the lock is released.
        client.reset();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<Request> m_Waiting;
    State m_State = State::Undecided;
    bool m_Started = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

Narrator& TheNarrator()
{
    // Initialised once, on first use, even when several threads call at the same moment.
    static Narrator narrator;
    return narrator;
}

// The length of the UTF-8 sequence that starts at `text[i]`, or 0 when it is not a valid one
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Bounds for the second byte only. Later continuation bytes always take 0x80..0xBF.
    unsigned low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 would only start overlong two-byte forms, so they fall to the invalid branch,
    // as do stray continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be at least 0xA0, which rules out overlong three-byte
        // forms. After 0xED it must be at most 0x9F, which rules out surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 the second byte must be at least 0x90, which rules out overlong four-byte
        // forms. After 0xF4 it must be at most 0x8F, which keeps values at or below U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    // A sequence cut off by the end of the text is invalid. Checking this first keeps byte()
    // inside the text.
    if (i + length > text.size())
        return 0;
    // For example, é as C3 A9: C3 gives length 2, and A9 lies within 0x80..0xBF, so the result is
    // 2.
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned c = byte(i + k);
        const unsigned from = k == 1 ? low : 0x80;
        const unsigned to = k == 1 ? high : 0xBF;
        if (c < from || c > to)
            return 0;
    }
    return length;
}

} // namespace

std::string SpeakableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        // A bad byte is skipped alone and decoding resumes at the next one. For E2 41 42, E2 fails
        // because 41 is below 0x80, then 41 is kept as "A".
        if (length == 0) {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // Only ASCII controls are checked. Newline, carriage return and tab become one space each,
        // and other controls vanish: "a\r\nb" gives "a  b".
        if (length == 1 && (c < 0x20 || c == 0x7F))
            out += (c == '\n' || c == '\r' || c == '\t') ? " " : "";
        else
            out.append(text.substr(i, length));
        i += length;
    }
    // A message's closing line break says nothing.
    const auto first = out.find_first_not_of(' ');
    // Text of only spaces, or with nothing left after dropping, gives an empty string, which Say
    // does not queue. "Hi\n" becomes "Hi " and then "Hi".
    if (first == std::string::npos)
        return "";
    // The length is last minus first plus one, so a single kept character at index 0 gives length
    // 1.
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void StartNarrator(NarratorStart start) { TheNarrator().Start(std::move(start)); }

void Say(std::string_view text, bool interrupt)
{
    // Checked first, so no text is converted once speech is off.
    if (!TheNarrator().MaySpeak())
        return; // speech is off for this run: nothing to make
    // The cancel goes in before the new text and prunes the waiting lines. With empty text it
    // still cuts off what is being said.
    if (interrupt)
        TheNarrator().Queue({Request::Kind::Cancel, {}});
    std::string speakable = SpeakableText(text);
    if (!speakable.empty())
        TheNarrator().Queue({Request::Kind::Say, std::move(speakable)});
}

// Goes through Queue, so it is dropped once speech is off and prunes waiting lines just like an
// interrupting Say.
void CancelSpeech() { TheNarrator().Queue({Request::Kind::Cancel, {}}); }

void SetSpeechLanguage(std::string_view language)
{
    TheNarrator().Queue({Request::Kind::Language, std::string(language)});
}

bool NarratorMaySpeak() { return TheNarrator().MaySpeak(); }

bool NarratorSpeaks() { return TheNarrator().Speaks(); }

// Waits for the thread to end. After it, Start does nothing and requests still queued stay
// unspoken.
void StopNarrator() { TheNarrator().Stop(); }

} // namespace toolkit::platform
