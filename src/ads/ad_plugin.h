#pragma once
// The mobile advertising plugin with its consent component, as the ads need it. Only the phone
// build has one; every callback arrives on the main thread, later or at once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvenza {

enum class AdKind { Interstitial, Rewarded };
using AdHandle = std::uint64_t;

struct ConsentRequest {
    bool debug_eea = false;   // test builds pretend to be in the European Economic Area
    std::string test_device;  // a hashed test-device id, or ""
};

struct AdRequest {
    bool non_personalised = true;  // sends "npa" = "1"
};

struct AdShowCallbacks {
    std::function<void()> shown;
    std::function<void()> dismissed;
    std::function<void(const std::string& message)> failed;
    std::function<void(int amount)> rewarded;  // rewarded ads only
};

class AdPlugin {
public:
    virtual ~AdPlugin() = default;

    // ---- Consent ----------------------------------------------------------------------
    virtual void update_consent(const ConsentRequest& request,
                                std::function<void(bool ok)> done) = 0;
    virtual std::string consent_status() const = 0;
    virtual bool consent_required() const = 0;
    virtual bool consent_form_available() const = 0;
    virtual void load_consent_form(std::function<void(bool ok)> loaded) = 0;
    virtual void show_consent_form(std::function<void()> dismissed) = 0;
    virtual bool privacy_options_required() const = 0;
    virtual void show_privacy_options() = 0;

    // ---- The library and its ads --------------------------------------------------------
    virtual void initialise(std::string_view max_content_rating, std::function<void()> done) = 0;
    virtual void load(AdKind kind, std::string_view unit, const AdRequest& request,
                      std::function<void(AdHandle)> loaded,
                      std::function<void(const std::string& message)> failed) = 0;
    virtual void show(AdHandle ad, AdShowCallbacks callbacks) = 0;
    virtual void destroy(AdHandle ad) = 0;
};

}  // namespace tarvenza
