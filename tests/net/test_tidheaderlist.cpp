// The header list, the header record and the request lines it makes.
#include "net/tidheaderinfo.h"
#include "net/tidheaderlist.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TIdHeaderList Lines(const std::vector<std::string>& lines)
{
    TIdHeaderList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

TEST(TIdHeaderList, NameIsTheUntrimmedTextBeforeTheFirstColon)
{
    const TIdHeaderList list = Lines({"Server :x", "Date: a:b", "no colon"});
    EXPECT_EQ(list.NameAt(0), "Server ");
    EXPECT_EQ(list.NameAt(1), "Date");
    EXPECT_EQ(list.NameAt(2), "");
    EXPECT_EQ(list.FindName("Server"), -1);
    EXPECT_EQ(list.FindName("DATE"), 1);
    EXPECT_EQ(list.ValueOf("date"), "a:b");
}

TEST(TIdHeaderList, RepeatedNameFindsTheFirstLine)
{
    const TIdHeaderList list = Lines({"Set-Cookie: a=1", "set-cookie: b=2"});
    EXPECT_EQ(list.FindName("Set-Cookie"), 0);
    EXPECT_EQ(list.ValueOf("SET-COOKIE"), "a=1");
}

struct ValueCase {
    std::string name;
    std::vector<std::string> lines;
    std::string value;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValueAtTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueAtTest, UnfoldsContinuationLines)
{
    const TIdHeaderList list = Lines(GetParam().lines);
    EXPECT_EQ(list.ValueAt(0), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueAtTest,
    testing::Values(
        ValueCase{"LeadingBlanksGoTrailingStay", {"X:  \t a b  "}, "a b  "},
        ValueCase{"NoBlankAfterColon", {"X:a"}, "a"},
        ValueCase{"ContinuationJoinedByOneBlank", {"X: a", "  \tb", "\tc"}, "a b c"},
        ValueCase{"ValueEndingInBlankJoinsDirectly", {"X: a ", " b"}, "a b"},
        ValueCase{"EmptyValueTakesContinuation", {"X:", "  b"}, "b"},
        ValueCase{"EmptyLineEndsContinuation", {"X: a", "", " b"}, "a"},
        ValueCase{"NextHeaderIsNoContinuation", {"X: a", "Y: b"}, "a"}),
    [](const auto& info) { return info.param.name; });

TEST(TIdHeaderList, ValueOfAbsentNameIsEmpty)
{
    EXPECT_EQ(Lines({"X: a"}).ValueOf("Y"), "");
    EXPECT_EQ(Lines({"X: a"}).ValueAt(-1), "");
}

TEST(TIdHeaderList, StoringEmptyValueRemovesLineAndItsContinuations)
{
    TIdHeaderList list = Lines({"A: 1", "X: a", " b", "\tc", "B: 2"});
    list.StoreValue("x", "");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0], "A: 1");
    EXPECT_EQ(list[1], "B: 2");
    list.StoreValue("Missing", "");
    EXPECT_EQ(list.Count(), 2u);
}

TEST(TIdHeaderList, StoringLongValueFoldsItAndReadsBackTheSame)
{
    TIdHeaderList list = Lines({"A: 1", "X: old", " old continuation", "B: 2"});
    std::string value;
    for (int i = 0; i < 30; ++i)
        value += "word" + std::to_string(i) + ' ';
    value.pop_back();
    list.StoreValue("X", value);
    EXPECT_EQ(list[0], "A: 1");
    EXPECT_EQ(list[list.Count() - 1], "B: 2");
    for (const std::string& line : list)
        EXPECT_LE(line.size(), kHeaderFoldLength);
    EXPECT_GT(list.Count(), 4u);
    EXPECT_EQ(list.ValueOf("X"), value);
}

TEST(TIdHeaderInfo, DefaultsGiveExactlyAcceptAndUserAgent)
{
    const TIdHeaderInfo info;
    TIdHeaderList lines = Lines({"stale"});
    info.WriteRequestLines(lines);
    ASSERT_EQ(lines.Count(), 2u);
    EXPECT_EQ(lines[0], "Accept: text/html, */*");
    EXPECT_EQ(lines[1], "User-Agent: Mozilla/3.0 (compatible; Quillmark)");
}

TEST(TIdHeaderInfo, EveryFieldInItsOrder)
{
    TIdHeaderInfo info;
    info.AcceptCharSet = "cs";
    info.AcceptEncoding = "enc";
    info.AcceptLanguage = "en";
    info.From = "me@example";
    info.Referer = "http://r/";
    info.Connection = "close";
    info.ContentVersion = "1";
    info.ContentEncoding = "gzip";
    info.ContentLanguage = "de";
    info.ContentType = "text/plain";
    info.ContentLength = 12;
    info.ContentRangeStart = 5;
    info.Username = "Aladdin";
    info.Password = "open sesame";
    info.ProxyServer = "proxy";
    info.ProxyUsername = "p";
    info.ProxyPassword = "q";
    info.ExtraHeaders.Add("X-Extra: 1");
    TIdHeaderList lines;
    info.WriteRequestLines(lines);
    const std::vector<std::string> expected = {
        "Accept: text/html, */*", "Accept-Charset: cs", "Accept-Encoding: enc",
        "Accept-Language: en", "From: me@example", "Referer: http://r/",
        "User-Agent: Mozilla/3.0 (compatible; Quillmark)", "Connection: close",
        "Content-Version: 1", "Content-Encoding: gzip", "Content-Language: de",
        "Content-Type: text/plain", "Content-Length: 12", "Range: bytes=5-",
        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==", "Proxy-Authorization: Basic cDpx",
        "X-Extra: 1"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
}

TEST(TIdHeaderInfo, ResetFieldsKeepsTheSixPersonalFields)
{
    TIdHeaderInfo info;
    info.Accept = "a";
    info.UserAgent = "u";
    info.Location = "l";
    info.ContentLength = 3;
    info.Date = 1.5;
    info.AcceptEncoding = "e";
    info.AcceptLanguage = "l";
    info.From = "f";
    info.Referer = "r";
    info.Username = "n";
    info.Password = "p";
    info.ExtraHeaders.Add("X: 1");
    info.ResetFields();
    EXPECT_EQ(info.Accept, "text/html, */*");
    EXPECT_EQ(info.UserAgent, "Mozilla/3.0 (compatible; Quillmark)");
    EXPECT_EQ(info.Location, "");
    EXPECT_EQ(info.ContentLength, 0);
    EXPECT_EQ(info.Date, 0);
    EXPECT_EQ(info.ExtraHeaders.Count(), 0u);
    EXPECT_EQ(info.AcceptEncoding + info.AcceptLanguage + info.From + info.Referer + info.Username
                  + info.Password,
              "elfrnp");
}

TEST(TIdHeaderInfo, Base64MatchesTheStandardVectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, encoded] : cases)
        EXPECT_EQ(EncodeBase64(plain), encoded) << plain;
}

} // namespace
} // namespace qm
