// Writes the game's sound effects as 16-bit mono WAV files. Every sound is synthesised
// here from oscillators and seeded noise, so the build gives the same bytes every time.
//
// usage: hitch_sound_tool OUTPUT_DIR

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2 * std::numbers::pi;

// Small deterministic noise source (xorshift), -1..1.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

std::vector<double> Render(double seconds, const std::function<double(double)>& voice) {
    std::vector<double> out(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<double>(i) / kRate);
    return out;
}

// Short attack so no sound starts with a click of its own.
double Attack(double t, double seconds) {
    return t < seconds ? t / seconds : 1.0;
}

// Button click: a bright, very short tick.
std::vector<double> Click() {
    Noise noise(0x1234567u);
    double low = 0;
    return Render(0.06, [&](double t) {
        const double body = std::sin(kTau * 1800 * t) * std::exp(-t * 90);
        low += 0.35 * (noise.Next() - low);  // softened noise for the transient
        const double tick = low * std::exp(-t * 400);
        return 0.7 * Attack(t, 0.0008) * (0.8 * body + 0.5 * tick);
    });
}

// Coin landing: a metal ring (inharmonic partials) struck twice as the coin bounces.
std::vector<double> CoinLand() {
    const double partials[][3] = {
        {2093, 1.0, 9}, {2637, 0.6, 11}, {4186 * 1.19, 0.35, 16}, {6272 * 1.05, 0.2, 24}};
    auto ring = [&](double t) {
        double s = 0;
        for (auto& p : partials) s += p[1] * std::sin(kTau * p[0] * t) * std::exp(-t * p[2]);
        return s;
    };
    return Render(0.55, [&](double t) {
        double s = ring(t) * Attack(t, 0.001);
        if (t >= 0.09) s += 0.45 * ring(t - 0.09) * Attack(t - 0.09, 0.001);
        return 0.32 * s;
    });
}

// Hit: a low thud with a falling pitch and a burst of rough noise.
std::vector<double> Hit() {
    Noise noise(0xBADC0DEu);
    double phase = 0, low = 0;
    return Render(0.35, [&](double t) {
        const double frequency = 55 + 90 * std::exp(-t * 30);
        phase += kTau * frequency / kRate;
        const double thud = std::sin(phase) * std::exp(-t * 14);
        low += 0.12 * (noise.Next() - low);
        const double crunch = low * std::exp(-t * 28);
        return 0.9 * Attack(t, 0.002) * (0.75 * thud + 0.9 * crunch);
    });
}

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples) {
    // Written beside the target and renamed, so a parallel build never reads half a file.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        if (!out) return false;
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        out.write("RIFF", 4);
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // integer PCM
        Put16(out, 1);  // mono
        Put32(out, kRate);
        Put32(out, kRate * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (double s : samples) {
            const double clamped = s > 1 ? 1 : (s < -1 ? -1 : s);
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
        }
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hitch_sound_tool OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "hitch_sound_tool: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    const std::pair<const char*, std::vector<double>> sounds[] = {
        {"Click.wav", Click()}, {"CoinLand.wav", CoinLand()}, {"Hit.wav", Hit()}};
    for (auto& [name, samples] : sounds) {
        if (!WriteWav(dir / name, samples)) {
            std::fprintf(stderr, "hitch_sound_tool: cannot write %s\n", (dir / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
