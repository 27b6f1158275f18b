#pragma once
// What a screen shows for the outcome of a service call: a text key in the player's
// language, a detail written after the text (the status or the service's error word), the
// form field the text points at, and whether it reads as success or as an error.
#include <string>
#include <string_view>

namespace tarvenza {

enum class FormField { none, name, email, password, login, accept };

struct ServiceMessage {
    bool ok = false;
    std::string key;
    std::string detail;  // such as " (500)"; "" for none
    FormField field = FormField::none;

    static ServiceMessage success(std::string_view text_key) {
        ServiceMessage m;
        m.ok = true;
        m.key = text_key;
        return m;
    }
    static ServiceMessage error(std::string_view text_key, FormField at = FormField::none) {
        ServiceMessage m;
        m.key = text_key;
        m.field = at;
        return m;
    }

    bool operator==(const ServiceMessage&) const = default;
};

}  // namespace tarvenza
