// GMime set-up and ownership of its objects, for the EML writer (and the test that holds it to GMime's own
// writer).
#pragma once

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace korvale {

// GMime is initialised once per process, by whichever caller comes first.
inline void InitGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owns one GObject reference.
struct GObjectUnref {
    void operator()(gpointer p) const
    {
        if (p) g_object_unref(p);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// Owns a string GLib allocated.
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

}  // namespace korvale
