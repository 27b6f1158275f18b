/*
 * Builds small HTML pages and forms as strings and sends them with restrictive headers. A handler
 * usually makes a form with post_form and passes it as the body to reply_page. Titles, labels and
 * tokens are escaped here, while body, inner and action go in as given, so their callers must
 * escape outside text first.
 */
#include "server/web_page.h"

namespace tarvenza::server {

// Works in one pass over the input, so the ampersands it writes are not escaped again: a<b becomes
// a&lt;b, not a&amp;lt;b.
std::string html_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void reply_page(httplib::Response& res, int status, std::string_view title, std::string_view body) {
    res.status = status;
    // Everything is blocked by default. Inline styles must be allowed because the page carries its
    // own style block, and forms need 'self' to post back.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                   "frame-ancestors 'none'; base-uri 'none'");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("X-Content-Type-Options", "nosniff");
    // The address carries a nonce or an order: no other site may learn it.
    res.set_header("Referrer-Policy", "no-referrer");
    // The page can hold a one-time form token, so a stored copy must not be shown again.
    res.set_header("Cache-Control", "no-store");
    const std::string safe_title = html_escaped(title);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>" +
        safe_title +
        "</title><style>body{font-family:sans-serif;max-width:28rem;margin:3rem auto;"
        "padding:0 1rem}button{font-size:1.1rem;padding:.5rem 1.5rem}"
        "input{font-size:1rem;width:100%;margin:.5rem 0 1rem}</style></head><body><h1>" +
        safe_title + "</h1>\n";
    // Inserted as markup; escaping it here would show the form's tags as text.
    page += body;
    page += "\n</body></html>\n";
    res.set_content(page, "text/html; charset=utf-8");
}

std::string post_form(std::string_view action, std::string_view hidden_token,
                      std::string_view inner, std::string_view label) {
    std::string form = "<form method=\"post\" action=\"" + std::string(action) + "\">";
    form += "<input type=\"hidden\" name=\"form\" value=\"" + html_escaped(hidden_token) + "\">";
    form += inner;
    form += "<button type=\"submit\" id=\"confirm\">" + html_escaped(label) + "</button></form>";
    return form;
}

}  // namespace tarvenza::server
