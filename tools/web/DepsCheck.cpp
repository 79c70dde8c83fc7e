// Proves the WebAssembly libraries work together in a browser before any game code runs
// there: SDL opens a WebGL2 context, Bullet drops a ball onto the ground, utf8proc composes
// the text that FreeType then rasterises, and PCRE2 matches UTF-16. The browser drives the
// frames; each frame clears the canvas and draws the glyphs and the ball's height as blocks,
// so a screenshot shows every library at work. The outcome goes to the console as one line,
// "deps-check: ok ..." or "deps-check: FAILED ...", for tools/web/check-deps.mjs to read.
#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <emscripten.h>
#include <ft2build.h>
#include FT_FREETYPE_H
// Must come before pcre2.h: it makes the unsuffixed names, such as pcre2_compile, stand for the
// 16-bit library.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <GLES3/gl3.h>
#include <pcre2.h>
#include <utf8proc.h>

#include <cmath>
#include <coroutine>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCanvasWidth = 412;   ///< px
constexpr int kCanvasHeight = 915;  ///< px
constexpr int kGlyphPixels = 48;    ///< px, FreeType's em size
constexpr int kBlock = 2;           ///< px drawn per glyph pixel

// The pixel at column x and row y is coverage[y * width + x]; Rasterise fills it and Draw reads it
// with the same formula.
struct Glyphs {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;  ///< one byte per pixel, rows top to bottom
};

// Everything that must outlive main's setup and last through the frames. Bullet is given raw
// pointers to the configuration, shapes, motion states and bodies, and the unique_ptrs here own
// them.
struct Check {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> collision;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Borrowed from bodies, which owns it; null until MakeWorld has run.
    btRigidBody* ball = nullptr;
    Glyphs glyphs;
    std::string report;
    int frame = 0;
    bool done = false;
};

// Global because the browser's frame callback takes no argument, so Frame has to find its state
// here.
Check check;

// Never returns, so callers go on to use a pointer or result without a second test. The loop is
// cancelled first so that no further frame is run.
[[noreturn]] void Fail(const std::string& what) {
    std::printf("deps-check: FAILED %s\n", what.c_str());
    std::fflush(stdout);
    emscripten_cancel_main_loop();
    std::exit(1);
}

// "Ha" followed by a combining diaeresis composes to "Hä": utf8proc's tables are in the build.
std::vector<utf8proc_int32_t> ComposedText() {
    // CC 88 is U+0308, the combining diaeresis. The hex escape ends at the t because t is not a
    // hex digit.
    const char* decomposed = "Ha\xCC\x88tch";
    // The result is a new zero-terminated string from malloc, which is why it is released with
    // free below.
    utf8proc_uint8_t* composed = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(decomposed));
    if (composed == nullptr) Fail("utf8proc_NFC returned nothing");
    std::vector<utf8proc_int32_t> codepoints;
    const utf8proc_uint8_t* at = composed;
    while (*at != 0) {
        utf8proc_int32_t codepoint = 0;
        // With a length of -1 the input is read as zero-terminated. The return value is the number
        // of bytes used, or negative on an error, so it also moves the pointer on.
        const utf8proc_ssize_t length = utf8proc_iterate(at, -1, &codepoint);
        if (length <= 0) Fail("utf8proc_iterate could not read its own output");
        codepoints.push_back(codepoint);
        at += length;
    }
    std::free(composed);
    // Composed, the text is H, ä, t, c, h: five code points. Left decomposed it would be six.
    if (codepoints.size() != 5 || codepoints[1] != 0xE4)
        Fail("utf8proc did not compose a + diaeresis into U+00E4");
    return codepoints;
}

// Lays the glyphs side by side from left to right, each widening the picture by its advance, and
// returns a copy of the coverage that does not depend on FreeType's objects.
Glyphs Rasterise(const std::vector<utf8proc_int32_t>& text, const char* fontPath) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) Fail("FT_Init_FreeType");
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath, 0, &face) != 0) Fail(std::string("FreeType cannot open ") + fontPath);
    FT_Set_Pixel_Sizes(face, 0, kGlyphPixels);
    Glyphs glyphs;
    // 60 rows: the baseline is at row 48, which leaves 12 rows below it for descenders.
    glyphs.height = kGlyphPixels * 5 / 4;
    const int baseline = kGlyphPixels;
    std::vector<std::vector<unsigned char>> columns;  // filled column by column, then flattened
    for (utf8proc_int32_t codepoint : text) {
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(codepoint));
        if (index == 0) Fail("the font has no glyph for U+" + std::to_string(codepoint));
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) Fail("FT_Load_Glyph");
        const FT_GlyphSlot slot = face->glyph;
        // The advance is in 1/64 pixel, so the shift gives whole pixels: 2240 becomes 35.
        const int advance = static_cast<int>(slot->advance.x >> 6);
        const int origin = static_cast<int>(columns.size());
        columns.resize(columns.size() + static_cast<size_t>(advance),
                       std::vector<unsigned char>(static_cast<size_t>(glyphs.height), 0));
        for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
            for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                // bitmap_left may be negative, which lets a glyph reach into the columns of the
                // one before it. bitmap_top counts upwards from the baseline, so a glyph with a
                // top of 35 starts at row 48 - 35 = 13. Pixels that fall outside the picture are
                // dropped by the test below.
                const int x = origin + slot->bitmap_left + static_cast<int>(col);
                const int y = baseline - slot->bitmap_top + static_cast<int>(row);
                if (x < 0 || x >= static_cast<int>(columns.size()) || y < 0 || y >= glyphs.height) continue;
                // Rows of the bitmap are pitch bytes apart, which can be more than its width.
                columns[static_cast<size_t>(x)][static_cast<size_t>(y)] =
                    slot->bitmap.buffer[row * static_cast<unsigned>(slot->bitmap.pitch) + col];
            }
        }
    }
    glyphs.width = static_cast<int>(columns.size());
    glyphs.coverage.assign(static_cast<size_t>(glyphs.width * glyphs.height), 0);
    int covered = 0;
    for (int x = 0; x < glyphs.width; ++x) {
        for (int y = 0; y < glyphs.height; ++y) {
            const unsigned char value = columns[static_cast<size_t>(x)][static_cast<size_t>(y)];
            glyphs.coverage[static_cast<size_t>(y * glyphs.width + x)] = value;
            // The same threshold as in Draw, so this counts the pixels that will become blocks.
            covered += value > 127 ? 1 : 0;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (covered < 100) Fail("FreeType drew almost nothing (" + std::to_string(covered) + " pixels)");
    return glyphs;
}

void MatchUtf16() {
    // The pattern is ^H\x{e4}tch$, which names ä by its code point, while the subject below holds
    // it as the single 16-bit unit E4.
    const PCRE2_UCHAR16 pattern[] = {u'^', u'H', u'\\', u'x', u'{', u'e', u'4',
                                     u'}', u't', u'c',  u'h', u'$', 0};
    const PCRE2_UCHAR16 subject[] = {u'H', 0xE4, u't', u'c', u'h'};
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(pattern, PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error, &offset, nullptr);
    if (code == nullptr) Fail("pcre2_compile failed with error " + std::to_string(error));
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    // The subject has no terminating zero, so its length of 5 is passed. With no capture groups a
    // match returns 1; no match and errors are negative.
    const int result = pcre2_match(code, subject, 5, 0, 0, data, nullptr);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    if (result < 1) Fail("PCRE2 did not match UTF-16 text (" + std::to_string(result) + ")");
}

// A generator of squares: the coroutine frame, its suspensions and its destruction work.
struct Squares {
    struct promise_type {
        int value = 0;
        Squares get_return_object() {
            return Squares{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Nothing runs until the first resume, which is why RunCoroutine resumes once before it
        // looks at a value.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() may still be asked and the
        // destructor can destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int next) {
            value = next;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    // Takes ownership of the frame. Declaring a move constructor removes copying, so two objects
    // never destroy the same frame.
    explicit Squares(std::coroutine_handle<promise_type> coroutine) : handle(coroutine) {}
    // Clang 14 moves the return object out of the promise, so a move must exist.
    Squares(Squares&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Squares& operator=(Squares&&) = delete;
    ~Squares() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> handle;
};

// Yields 0, 1, 4, 9 and 16 for a count of 5, which gives the sum of 30 that RunCoroutine expects.
Squares SquaresBelow(int count) {
    for (int i = 0; i < count; ++i) co_yield i* i;
}

void RunCoroutine() {
    Squares squares = SquaresBelow(5);
    int sum = 0;
    int yields = 0;
    // Tests done() after each resume and before reading the value: the sixth resume runs off the
    // end of the generator and yields nothing new.
    for (squares.handle.resume(); !squares.handle.done(); squares.handle.resume()) {
        sum += squares.handle.promise().value;
        ++yields;
    }
    if (yields != 5 || sum != 30)
        Fail("the coroutine yielded " + std::to_string(yields) + " values summing to " + std::to_string(sum));
}

// Takes ownership of the shape. A mass of 0 makes a static body, which needs no inertia. The
// vectors may grow later without harm, since only the unique_ptrs move and the objects Bullet
// points to stay where they are.
void AddBody(btCollisionShape* shape, float mass, const btVector3& at) {
    check.shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    check.motions.push_back(
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    btRigidBody::btRigidBodyConstructionInfo info(mass, check.motions.back().get(), shape, inertia);
    check.bodies.push_back(std::make_unique<btRigidBody>(info));
    check.world->addRigidBody(check.bodies.back().get());
}

// The world is made last because it takes pointers to the other four objects. The ball must be the
// last body added, since it is picked up with back().
void MakeWorld() {
    check.collision = std::make_unique<btDefaultCollisionConfiguration>();
    check.dispatcher = std::make_unique<btCollisionDispatcher>(check.collision.get());
    check.broadphase = std::make_unique<btDbvtBroadphase>();
    check.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    check.world = std::make_unique<btDiscreteDynamicsWorld>(check.dispatcher.get(), check.broadphase.get(),
                                                            check.solver.get(), check.collision.get());
    check.world->setGravity(btVector3(0, -9.81f, 0));
    // The plane's surface is at y = 0 and the ball's radius is 0.5, so its centre starts at 10 m
    // and should come to rest at 0.5 m.
    AddBody(new btStaticPlaneShape(btVector3(0, 1, 0), 0), 0, btVector3(0, 0, 0));
    AddBody(new btSphereShape(0.5f), 1, btVector3(0, 10, 0));
    check.ball = check.bodies.back().get();
}

float BallHeight() {
    return check.ball->getCenterOfMassPosition().getY();
}

// Draws a rectangle by clearing only the scissor area, so no shader or vertex buffer is needed.
// The scissor test must be enabled, or the whole canvas is cleared. x and y give the lower left
// corner.
void FillBlock(int x, int y, int width, int height, float r, float g, float b) {
    glScissor(x, y, width, height);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Draw() {
    // The background clear has to cover the whole canvas, so the scissor test is off for it and on
    // for the blocks after it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.10f, 0.45f, 0.30f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The text near the top, one block per covered glyph pixel (GL's rows count from the bottom).
    const int left = (kCanvasWidth - check.glyphs.width * kBlock) / 2;
    const int top = kCanvasHeight - 80;
    for (int y = 0; y < check.glyphs.height; ++y) {
        for (int x = 0; x < check.glyphs.width; ++x) {
            if (check.glyphs.coverage[static_cast<size_t>(y * check.glyphs.width + x)] > 127) {
                FillBlock(left + x * kBlock, top - y * kBlock, kBlock, kBlock, 1, 0.85f, 0.2f);
            }
        }
    }
    // The ground and the ball at its simulated height, 40 px to the metre.
    FillBlock(0, 100, kCanvasWidth, 8, 0.2f, 0.2f, 0.2f);
    // Half a metre less than the centre is the ball's underside. At 10 m that is 9.5 * 40 = 380 px
    // above the ground bar's top edge at 108; at rest it is about 0.
    const int ball = static_cast<int>(std::lround((BallHeight() - 0.5f) * 40.0f));
    FillBlock(kCanvasWidth / 2 - 20, 108 + ball, 40, 40, 0.9f, 0.2f, 0.2f);
    glDisable(GL_SCISSOR_TEST);
}

// The clear colour must come back from the drawing buffer, or the context draws nowhere.
void ExpectClearColour() {
    unsigned char pixel[4] = {};
    // Column 5 at row 457 lies left of the ball, above the ground bar and below the text, so only
    // the background can be there.
    glReadPixels(5, kCanvasHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The background colour times 255, rounded: 0.10 gives 26, 0.45 gives 115 and 0.30 gives 77.
    // The margin of 2 allows for rounding.
    if (std::abs(pixel[0] - 26) > 2 || std::abs(pixel[1] - 115) > 2 || std::abs(pixel[2] - 77) > 2) {
        Fail("read back " + std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," +
             std::to_string(pixel[2]) + " instead of the clear colour");
    }
}

// Pending events are taken off the queue and dropped. A substep limit of 0 makes Bullet advance by
// exactly the time given, so the ball's path depends on the number of frames and not on how fast
// the browser runs them.
void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    // Four fixed 1/60 s steps a frame, so the ball comes to rest within the first frames.
    for (int i = 0; i < 4; ++i) check.world->stepSimulation(1.0f / 60.0f, 0);
    Draw();
    ++check.frame;
    // By frame 60 the world has made 240 steps, or 4 simulated seconds, while the fall of 9.5 m
    // takes about 1.4. The read-back follows Draw within the same frame because a browser may
    // clear the drawing buffer once it has shown it.
    if (check.frame == 60 && !check.done) {
        ExpectClearColour();
        const float height = BallHeight();
        if (std::fabs(height - 0.5f) > 0.02f)
            Fail("the ball is at " + std::to_string(height) + " m, not resting on the ground");
        // The loop is not cancelled on success, so the picture goes on being drawn.
        check.done = true;
        std::printf("deps-check: ok %s; ball at rest at %.3f m after %d steps\n", check.report.c_str(),
                    height, check.frame * 4);
        std::fflush(stdout);
    }
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0)
        Fail(std::string("SDL_Init: ") + SDL_GetError());
    // These attributes must be set before the window and context are created; ES 3.0 is what
    // Emscripten provides as WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    check.window = SDL_CreateWindow("deps-check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    kCanvasWidth, kCanvasHeight, SDL_WINDOW_OPENGL);
    if (check.window == nullptr) Fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
    check.context = SDL_GL_CreateContext(check.window);
    if (check.context == nullptr) Fail(std::string("no WebGL2 context: ") + SDL_GetError());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr || std::string(version).find("WebGL 2") == std::string::npos) {
        Fail(std::string("the context is not WebGL2: ") + (version ? version : "(none)"));
    }
    const char* audio = SDL_GetCurrentAudioDriver();
    if (audio == nullptr || std::string(audio) != "emscripten")
        Fail(std::string("audio driver ") + (audio ? audio : "(none)"));

    MatchUtf16();
    RunCoroutine();
    check.glyphs = Rasterise(ComposedText(), "/DejaVuSans.ttf");
    MakeWorld();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    check.report = std::string(version) + " on " + (renderer ? renderer : "?") + ", SDL audio " + audio +
                   ", FreeType, utf8proc, PCRE2-16, coroutines";
    // A rate of 0 leaves the timing to the browser's animation frames. The last argument makes the
    // call leave main without returning, so all setup has to be finished before it.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
