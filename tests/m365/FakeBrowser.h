// Plays the user's browser in the sign-in tests: opens the sign-in address and follows the
// service's redirect back to the program's loopback listener, on a thread of its own.
#pragma once

#include <curl/curl.h>

#include <regex>
#include <string>
#include <thread>

namespace korvale::testing {

struct FakeBrowser {
    std::thread thread;
    std::string opened;
    bool tamper = false;  // changes the state the redirect carries back

    bool Open(const std::string& url)
    {
        opened = url;
        thread = std::thread([this, url] {
            CURL* curl = curl_easy_init();
            std::string target = url;
            for (int hop = 0; hop < 2; ++hop) {
                curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
                curl_easy_setopt(
                    curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
                if (curl_easy_perform(curl) != CURLE_OK) break;
                char* next = nullptr;
                curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
                if (!next) break;
                target = next;
                if (tamper) target = std::regex_replace(target, std::regex("state=[^&]*"), "state=forged");
            }
            curl_easy_cleanup(curl);
        });
        return true;
    }
    ~FakeBrowser()
    {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace korvale::testing
