#pragma once
// The operator's settings, from "service.json" in the data folder. Read again on every use,
// so a change applies without a restart and every process of a shared service sees the same.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "server/store.h"

namespace tarvenza::server {

struct ShopSwitches {
    bool payments = false;
    bool google = false;
    bool ads = true;
};

struct ServiceConfig {
    ShopSwitches shop;
    // Whether reset links can be mailed; without mail the service says so (503).
    bool mail = false;
    // The address players reach the service at, for links in mails.
    std::string public_url = "https://127.0.0.1:8443";
    // Star distances of maps whose thresholds differ from 500, 1500 and 3000 metres.
    std::vector<StarThresholds> stars;
    // What each product code sold on the web grants: the game's item keys ("hat:crown").
    std::map<std::string, std::vector<std::string>, std::less<>> products;

    // The items a paid order of sku grants: its product's, or the sku itself when it is not a
    // listed product (an item key sold under its own name, "pack:alps").
    std::vector<std::string> items_of(const std::string& sku) const;

    // The settings of data_dir; defaults for a missing or unreadable file, and for each key
    // the file lacks or holds with the wrong type.
    static ServiceConfig load(const std::filesystem::path& data_dir);
};

}  // namespace tarvenza::server
