// A deep link as the app receives it, parsed by our Url and by libcurl's URL parser in the same run.
#include "framework/platform/net/Url.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

const std::string kDeepLink = "tarnesk://bonus/claim?code=AB12CD34&src=push&campaign=winter_2026#reward";

void BM_UrlParseDeepLink(benchmark::State& state) {
    for (auto _ : state) {
        Url url(kDeepLink);
        benchmark::DoNotOptimize(url.host().size() + url.path().size() + url.query().size());
    }
}
BENCHMARK(BM_UrlParseDeepLink);

// The handle is reused across iterations, which is libcurl's cheapest way to parse many texts.
void BM_CurlUrlSetDeepLink(benchmark::State& state) {
    CURLU* handle = curl_url();
    for (auto _ : state) {
        CURLUcode code = curl_url_set(handle, CURLUPART_URL, kDeepLink.c_str(), CURLU_NON_SUPPORT_SCHEME);
        benchmark::DoNotOptimize(code);
    }
    curl_url_cleanup(handle);
}
BENCHMARK(BM_CurlUrlSetDeepLink);

// The same, with the parts read back as our parse makes them available.
void BM_CurlUrlSetAndGetDeepLink(benchmark::State& state) {
    CURLU* handle = curl_url();
    for (auto _ : state) {
        curl_url_set(handle, CURLUPART_URL, kDeepLink.c_str(), CURLU_NON_SUPPORT_SCHEME);
        char* host = nullptr;
        char* path = nullptr;
        char* query = nullptr;
        curl_url_get(handle, CURLUPART_HOST, &host, 0);
        curl_url_get(handle, CURLUPART_PATH, &path, CURLU_URLDECODE);
        curl_url_get(handle, CURLUPART_QUERY, &query, 0);
        benchmark::DoNotOptimize(host);
        curl_free(host);
        curl_free(path);
        curl_free(query);
    }
    curl_url_cleanup(handle);
}
BENCHMARK(BM_CurlUrlSetAndGetDeepLink);

}  // namespace

BENCHMARK_MAIN();
