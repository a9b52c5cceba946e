// One connection to speech-dispatcher through its client library (libspeechd.so.2), which is
// looked up at run time: the program needs neither the library nor the service.
#pragma once

#include <memory>
#include <string>

namespace toolkit::platform {

class SpeechDispatcherClient {
public:
    // Loads the library and connects (the library starts the service when the desktop has it but
    // it is not running). Null when either fails; `problem` then says why.
    static std::unique_ptr<SpeechDispatcherClient> Connect(const std::string& clientName, std::string& problem);
    ~SpeechDispatcherClient();
    SpeechDispatcherClient(const SpeechDispatcherClient&) = delete;
    SpeechDispatcherClient& operator=(const SpeechDispatcherClient&) = delete;

    // Each false when the service refused or the connection is gone.
    bool Say(const std::string& text);
    bool Cancel();
    bool SetLanguage(const std::string& language);

private:
    struct Calls;
    SpeechDispatcherClient(const Calls* calls, void* connection);
    const Calls* m_Calls;
    void* m_Connection;
};

} // namespace toolkit::platform
