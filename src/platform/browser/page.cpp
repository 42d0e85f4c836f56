#include "platform/browser/page.h"

#include <emscripten.h>

#include <algorithm>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/sdk/haptics.h"

namespace platform::browser {

namespace {

// The page's listeners queue presses in JavaScript; the frame takes them in order. A press
// is five numbers: pointer id, x and y in canvas pixels from the bottom-left, down (1) or up
// (0), and 1 when it starts or ends a press (0 for a move while held).
// clang-format off
EM_JS(void, nutrun_attach_page, (), {
    var page = Module.nutrunPage = {events : [], hidden : false, held : {}};
    var canvas = document.getElementById('canvas');
    canvas.style.touchAction = 'none';
    function id(e) {
        return e.pointerType === 'mouse' ? 0 : 1 + (e.pointerId % 4096);
    }
    function push(e, down, edge) {
        var r = canvas.getBoundingClientRect();
        var sx = canvas.width / Math.max(1, r.width), sy = canvas.height / Math.max(1, r.height);
        page.events.push(id(e), (e.clientX - r.left) * sx, canvas.height - (e.clientY - r.top) * sy,
                         down ? 1 : 0, edge ? 1 : 0);
    }
    canvas.addEventListener(
        'pointerdown', function(e) {
            if (e.pointerType === 'mouse' && e.button !== 0)
                return;
            page.held[e.pointerId] = true;
            try {
                canvas.setPointerCapture(e.pointerId);
            } catch (err) {
            }
            push(e, true, true);
            e.preventDefault();
        });
    canvas.addEventListener(
        'pointermove', function(e) {
            if (page.held[e.pointerId])
                push(e, true, false);
        });
    function up(e) {
        if (!page.held[e.pointerId])
            return;
        delete page.held[e.pointerId];
        push(e, false, true);
        e.preventDefault();
    }
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener(
        'contextmenu', function(e) { e.preventDefault(); });
    document.addEventListener(
        'visibilitychange', function() {
            if (document.visibilityState === 'hidden')
                page.hidden = true;
        });
    window.nutrunTrace = window.nutrunTrace || [];
    window.nutrunAudio = {sounds : [], samples : 0, peak : 0};
    // The sound device's audio contexts (the OpenAL of the build keeps them in AL.contexts).
    function audioContexts() {
        var all = [];
        if (typeof AL !== 'undefined' && AL.contexts)
            for (var key in AL.contexts)
                if (AL.contexts[key] && AL.contexts[key].audioCtx)
                    all.push(AL.contexts[key].audioCtx);
        return all;
    }
    window.nutrunAudioState = function() {
        var all = audioContexts();
        return all.length ? all[0].state : 'none';
    };
    // The events a browser counts as the player's activation (a touch counts as it ends).
    function resume() {
        audioContexts().forEach(function(ac) {
            if (ac.state === 'suspended')
                ac.resume();
        });
    }
    ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
        document.addEventListener(name, resume, true);
    });
});
// clang-format on

// clang-format off
EM_JS(int, nutrun_take_events, (float* out, int capacity), {
    var q = Module.nutrunPage.events;
    var n = Math.min(q.length, capacity - capacity % 5);
    for (var i = 0; i < n; ++i)
        HEAPF32[(out >> 2) + i] = q[i];
    q.splice(0, n);
    return n;
});
// clang-format on

// clang-format off
EM_JS(int, nutrun_take_hidden, (), {
    var hidden = Module.nutrunPage.hidden;
    Module.nutrunPage.hidden = false;
    return hidden ? 1 : 0;
});
// clang-format on

// The canvas's CSS box in device pixels, and the safe-area insets (CSS pixels from the probe
// element whose padding is env(safe-area-inset-*)) in device pixels: six numbers.
// clang-format off
EM_JS(void, nutrun_page_size, (float* out), {
    var canvas = document.getElementById('canvas');
    var ratio = window.devicePixelRatio || 1;
    var r = canvas.getBoundingClientRect();
    var w = Math.max(1, Math.round(r.width * ratio)), h = Math.max(1, Math.round(r.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
    }
    var insets = [ 0, 0, 0, 0 ];
    var probe = document.getElementById('safe-area');
    if (probe) {
        var s = getComputedStyle(probe);
        insets = [
            parseFloat(s.paddingLeft) || 0, parseFloat(s.paddingTop) || 0,
            parseFloat(s.paddingRight) || 0, parseFloat(s.paddingBottom) || 0
        ];
    }
    HEAPF32[(out >> 2) + 0] = w;
    HEAPF32[(out >> 2) + 1] = h;
    for (var i = 0; i < 4; ++i)
        HEAPF32[(out >> 2) + 2 + i] = insets[i] * ratio;
});
// clang-format on

// clang-format off
EM_JS(void, nutrun_page_trace, (const char* line),
      { window.nutrunTrace.push(UTF8ToString(line)); });
// clang-format on

// clang-format off
EM_JS(void, nutrun_page_sound, (const char* path, int music, double t), {
    window.nutrunAudio.sounds.push({t : t, sound : UTF8ToString(path), music : music !== 0});
});
// clang-format on

// clang-format off
EM_JS(void, nutrun_page_audio_written, (double samples, int peak), {
    window.nutrunAudio.samples += samples;
    window.nutrunAudio.peak = Math.max(window.nutrunAudio.peak, peak);
});
// clang-format on

// clang-format off
EM_JS(void, nutrun_page_message, (const char* message), {
    var box = document.getElementById('message');
    if (box) {
        box.textContent = UTF8ToString(message);
        box.hidden = false;
    }
});
// clang-format on

// Durations in milliseconds, on and off in turn, from short taps (selection, light) to
// patterns for outcomes; "none" plays nothing.
// clang-format off
EM_JS(void, nutrun_page_vibrate, (int type, int plain), {
    // Browsers vibrate only for a page the player has touched.
    if (!navigator.vibrate || (navigator.userActivation && !navigator.userActivation.hasBeenActive))
        return;
    var patterns = [
        [10], [ 15, 60, 25 ], [ 25, 80, 25 ], [ 30, 60, 30, 60, 50 ], [12], [22], [35], [18], [40],
        null
    ];
    var pattern = plain ? [400] : patterns[type];
    if (pattern)
        navigator.vibrate(pattern);
});
// clang-format on

void Vibrate(HapticType type, bool plain) {
    nutrun_page_vibrate(static_cast<int>(type), plain ? 1 : 0);
}

/// Each complete line written to it becomes one entry of the page's trace list.
class TraceBuffer : public std::streambuf {
  protected:
    int overflow(int c) override {
        if (c == traits_type::eof())
            return 0;
        if (c == '\n') {
            nutrun_page_trace(line_.c_str());
            line_.clear();
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }

  private:
    std::string line_;
};

struct Size {
    int width = 0, height = 0;
    Rect safe;
};
Size gLastSize;

}  // namespace

void AttachPage() {
    nutrun_attach_page();
    Haptics::SetMotor(Vibrate);
}

PageSignals PumpPage() {
    PageSignals signals;
    float size[6];
    nutrun_page_size(size);
    int w = static_cast<int>(size[0]), h = static_cast<int>(size[1]);
    // The insets, taken from the bottom-left as Screen keeps its safe area.
    float left = size[2], top = size[3], right = size[4], bottom = size[5];
    Rect safe{left, bottom, std::max(1.0f, static_cast<float>(w) - left - right),
              std::max(1.0f, static_cast<float>(h) - top - bottom)};
    if (w != gLastSize.width || h != gLastSize.height || safe.x != gLastSize.safe.x ||
        safe.y != gLastSize.safe.y || safe.width != gLastSize.safe.width ||
        safe.height != gLastSize.safe.height) {
        gLastSize = {w, h, safe};
        signals.window.resized = true;
    }
    float events[5 * 64];
    for (;;) {
        int n = nutrun_take_events(events, 5 * 64);
        for (int i = 0; i + 4 < n; i += 5) {
            graphics::PointerEvent p;
            p.pointer = static_cast<int>(events[i]);
            p.position = {events[i + 1], events[i + 2]};
            p.down = events[i + 3] > 0.5f;
            p.moved = events[i + 4] < 0.5f;
            signals.window.pointers.push_back(p);
        }
        if (n < 5 * 64)
            break;
    }
    signals.hidden = nutrun_take_hidden() != 0;
    return signals;
}

int PageWidth() {
    return gLastSize.width;
}

int PageHeight() {
    return gLastSize.height;
}

Rect PageSafeArea() {
    return gLastSize.safe;
}

std::ostream& PageTraceStream() {
    static TraceBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

void PageSoundStarted(const std::string& path, bool music, double t) {
    nutrun_page_sound(path.c_str(), music ? 1 : 0, t);
}

void PageAudioWritten(size_t samples, int peak) {
    if (samples > 0)
        nutrun_page_audio_written(static_cast<double>(samples), peak);
}

void ShowPageMessage(const char* message) {
    nutrun_page_message(message);
}

double PageNow() {
    return emscripten_get_now();
}

}  // namespace platform::browser
