# The browser's two addresses, fixed when building, and the header that hands them to the code:
# browser_addresses(DIR) writes DIR/browser/browseraddresses.h. The program's build and the
# fuzzer's both take them from here.
set(PIYOMARU_HOMEPAGE "qrc:/homepage/index.html" CACHE STRING
    "Address every new browser window starts on (the default is a page shipped in the program)")
set(PIYOMARU_SEARCH_PAGE "https://www.google.co.jp/" CACHE STRING
    "Address of the browser window's search page")

function(browser_addresses dir)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/browser/browseraddresses.h.in
                   ${dir}/browser/browseraddresses.h @ONLY)
endfunction()
