// The WAV loader and its RIFF layer: tWavePlayer::Load on a file of the fuzzer's bytes. A sound that
// loads is played once on SDL's dummy audio driver and freed, so the format block reaches the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "sound/tWavePlayer.h"
#include "toolkit/media/riff.h"

namespace {
fuzzing::InputFile* g_Input = nullptr;

// The RIFF layer on its own: walk every chunk of the file and every chunk of each container.
void WalkChunks(const char* path)
{
    HMMIO file = mmioOpen(path, nullptr, MMIO_ALLOCBUF);
    if (!file)
        return;
    for (int top = 0; top < 16; ++top) {
        MMCKINFO chunk;
        if (mmioDescend(file, &chunk, nullptr, 0) != MMSYSERR_NOERROR)
            break;
        if (chunk.ckid == FOURCC_RIFF || chunk.ckid == FOURCC_LIST) {
            for (int inner = 0; inner < 16; ++inner) {
                MMCKINFO sub;
                if (mmioDescend(file, &sub, &chunk, 0) != MMSYSERR_NOERROR)
                    break;
                char head[8];
                mmioRead(file, head, sub.cksize < sizeof head ? static_cast<LONG>(sub.cksize) : 8);
                if (mmioAscend(file, &sub, 0) != MMSYSERR_NOERROR)
                    break;
            }
        }
        if (mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR)
            break;
    }
    mmioClose(file, 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fuzzing::QuietDiagnostics();
    g_Input = new fuzzing::InputFile("sound.wav");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = g_Input->Write(data, size);
    WalkChunks(path.c_str());
    tWavePlayer player;
    if (player.Load(path.c_str())) {
        player.Play();
        player.GetPositionPercent();
        player.Stop();
        player.Free();
    }
    return 0;
}
