// Mail HTML made safe to open in a browser: markup is re-emitted from an allow list of elements
// and attributes, so scripts, frames, objects, forms, event handlers and script URLs never reach
// the exported page; the page's Content-Security-Policy blocks every remote load besides.
#pragma once

#include <string>
#include <string_view>

namespace korvale {

// The policy of an exported page: nothing is fetched or run; inline styles and images embedded
// as data: URLs are shown.
inline constexpr const char* kExportContentSecurityPolicy =
    "default-src 'none'; img-src data:; style-src 'unsafe-inline'; font-src data:; form-action 'none'; "
    "base-uri 'none'";

// The <meta> element that sets that policy, to stand first in the page's head.
std::string ContentSecurityPolicyMeta();

// The markup of a mail body (or a fragment of one) with only safe parts left:
// - elements: formatting, text structure, lists, tables, images and links keep their tags;
//   script, style sheets that could run code, iframe, frame, object, embed, applet, svg, math,
//   template, noscript and the like go with their content; other unknown tags go, their text stays;
// - attributes: an allow list of presentational ones; every on... handler goes; URLs (href,
//   src, background, cite) keep http, https, mailto, cid, fragment and relative forms (and
//   data:image/... for images) and lose javascript:, vbscript:, file: and any other scheme,
//   however it is disguised with entities, case or white space;
// - comments, processing instructions, CDATA and document type declarations go.
// Every kept tag is written anew with lower-case names and double-quoted values, so what the
// browser parses is what was checked.
std::string SanitizeHtml(std::string_view html);

}  // namespace korvale
