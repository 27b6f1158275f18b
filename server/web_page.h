#pragma once
// The few pages a person opens in a browser (Google sign-in, checkout): plain HTML forms with
// no script and nothing fetched from elsewhere.
#include <httplib.h>

#include <string>
#include <string_view>

namespace tarvenza::server {

// Text made safe inside an HTML element or a quoted attribute.
std::string html_escaped(std::string_view text);

// Answers with a whole page; body is HTML whose every outside text went through html_escaped.
// The page may only post its forms back to this service, is never framed, kept or referred.
void reply_page(httplib::Response& res, int status, std::string_view title, std::string_view body);

// A form that posts fields to action on this service, with its one-time token and one button.
// action and hidden_token are the code's own path and a token it made; label is escaped.
std::string post_form(std::string_view action, std::string_view hidden_token,
                      std::string_view inner, std::string_view label);

}  // namespace tarvenza::server
