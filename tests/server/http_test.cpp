// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "serverfixtures.h"

#include "server/httpserver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

std::unique_ptr<ResultStore> OpenTestStore(const char* kind, QTemporaryDir& dir, std::unique_ptr<PostgresDatabase>& postgres)
{
    if (kind == std::string("sqlite"))
        return OpenSqliteStore(dir.filePath(QStringLiteral("results.sqlite")));
    postgres = PostgresDatabase::Create();
    return postgres ? OpenPostgresStore(postgres->Address()) : nullptr;
}

ServerConfig TestConfig()
{
    ServerConfig config;
    config.listen = QStringLiteral("127.0.0.1:0");
    config.newestVersion = {1, 7};
    config.oldestAccepted = {1, 6};
    config.accessLog = false;
    return config;
}

// A server on a free local port over SQLite or, when the fixture's cluster is there, PostgreSQL.
class HttpTest : public testing::TestWithParam<const char*> {
protected:
    void Start(ServerConfig config = TestConfig())
    {
        store_ = OpenTestStore(GetParam(), dir_, postgres_);
        if (!store_)
            GTEST_SKIP() << "no PostgreSQL test cluster (run through ctest)";
        server_ = std::make_unique<HttpServer>(*store_, config, &TestNow);
        QString error;
        ASSERT_TRUE(server_->Start(&error)) << error.toStdString();
        base_ = "http://127.0.0.1:" + std::to_string(server_->Port());
    }
    HttpReply Send(const SentResult& result) { return HttpRequest("POST", base_ + "/RegisterResult.aspx?" + result.Query()); }

    QTemporaryDir dir_;
    std::unique_ptr<PostgresDatabase> postgres_;
    std::unique_ptr<ResultStore> store_;
    std::unique_ptr<HttpServer> server_;
    std::string base_;
};

TEST_P(HttpTest, StoresOnceAnswersAsTheGameExpectsAndShowsTheListEscaped)
{
    Start();
    if (IsSkipped())
        return;
    SentResult sent;
    sent.name = QStringLiteral("<b>Žofie & \"Ďáblík\"</b>");
    sent.surname = QStringLiteral("Ďáblíková");
    EXPECT_EQ(Send(sent).status, 200);
    const HttpReply resend = Send(sent);
    EXPECT_EQ(resend.status, 200);
    EXPECT_EQ(resend.body, "");
    EXPECT_EQ(store_->Count(), 1);

    SentResult old;
    old.version = QStringLiteral("1.5");
    const HttpReply update = Send(old);
    EXPECT_EQ(update.status, 200);
    EXPECT_EQ(update.body, "version:1.7");

    SentResult bad;
    bad.difficulty = QStringLiteral("61");
    const HttpReply rejected = Send(bad);
    EXPECT_EQ(rejected.status, 400);
    EXPECT_EQ(rejected.body, "difficulty must be a whole number from 1 to 60\n");
    EXPECT_EQ(store_->Count(), 1);

    EXPECT_EQ(HttpRequest("GET", base_ + "/RegisterResult.aspx?" + sent.Query()).status, 405);
    EXPECT_EQ(HttpRequest("POST", base_ + "/").status, 405);
    EXPECT_EQ(HttpRequest("GET", base_ + "/nothing").status, 404);
    EXPECT_EQ(HttpRequest("GET", base_ + "/healthz").body, "ok\n");

    const HttpReply page = HttpRequest("GET", base_ + "/?lang=CZ&period=all");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<td>&lt;b&gt;Žofie &amp; &quot;Ďáblík&quot;&lt;/b&gt;</td><td>Ď.</td>"), std::string::npos);
    EXPECT_EQ(page.body.find("<b>Žofie"), std::string::npos);
    EXPECT_EQ(HttpRequest("GET", base_ + "/?lang=DE&period=all").body.find("Žofie"), std::string::npos);

    const HttpReply csv = HttpRequest("GET", base_ + "/results.csv?lang=CZ&period=all&school=Z%C5%A0%20Brno");
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
    EXPECT_NE(csv.body.find("\xEF\xBB\xBFPořadí;"), std::string::npos);
    EXPECT_NE(csv.body.find("1;\"<b>Žofie & \"\"Ďáblík\"\"</b>\";Ď.;ZŠ Brno;2012;15;1234;4.12.2026;CZ;\r\n"), std::string::npos);
    EXPECT_EQ(HttpRequest("GET", base_ + "/results.csv?lang=CZ&period=all&school=Other").body.find("Žofie"), std::string::npos);
}

TEST_P(HttpTest, ACompetitionPageListsItsResultsInEveryLanguage)
{
    Start();
    if (IsSkipped())
        return;
    for (const char* lang : {"CZ", "DE", "EN"}) {
        SentResult sent;
        sent.lang = QString::fromLatin1(lang);
        sent.surname = QStringLiteral("Player ") + sent.lang;
        sent.matchId = sent.lang == u"EN" ? QStringLiteral("Other") : QStringLiteral("Jaro 2026");
        ASSERT_EQ(Send(sent).status, 200);
    }
    const HttpReply page = HttpRequest("GET", base_ + "/match/Jaro%202026?lang=EN");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<h1>Competition: Jaro 2026</h1>"), std::string::npos);
    EXPECT_NE(page.body.find(">CZ</td>"), std::string::npos);
    EXPECT_NE(page.body.find(">DE</td>"), std::string::npos);
    EXPECT_EQ(page.body.find(">EN</td>"), std::string::npos);
}

TEST_P(HttpTest, TooManyResultsFromOneAddressAreRefusedForTheMinute)
{
    ServerConfig config = TestConfig();
    config.rateLimit = 3;
    Start(config);
    if (IsSkipped())
        return;
    for (int i = 0; i < 3; ++i) {
        SentResult sent;
        sent.score = QString::number(i);
        EXPECT_EQ(Send(sent).status, 200) << i;
    }
    EXPECT_EQ(Send(SentResult()).status, 429);
    EXPECT_EQ(HttpRequest("GET", base_ + "/").status, 200); // the lists stay open
    EXPECT_EQ(store_->Count(), 3);
}

// Holds the first batch until shutdown has begun, so that results are surely in flight then.
class SlowStore : public ResultStore {
public:
    explicit SlowStore(ResultStore& store) : store_(store) {}
    void StoreBatch(const std::vector<Submission>& results) override
    {
        if (!entered_.exchange(true))
            firstBatch.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        store_.StoreBatch(results);
    }
    std::vector<StoredResult> Best(const ResultFilter& filter) override { return store_.Best(filter); }
    long long CountMatching(const ResultFilter& filter) override { return store_.CountMatching(filter); }
    int DeletePupil(const QString& a, const QString& b, const QString& c) override { return store_.DeletePupil(a, b, c); }
    long long Count() override { return store_.Count(); }
    bool Healthy() override { return store_.Healthy(); }
    int SchemaVersion() override { return store_.SchemaVersion(); }

    std::promise<void> firstBatch;

private:
    ResultStore& store_;
    std::atomic<bool> entered_{false};
};

TEST_P(HttpTest, ShutdownAnswersTheResultsInFlightAfterStoringThem)
{
    Start();
    if (IsSkipped())
        return;
    server_.reset();
    SlowStore slow(*store_);
    HttpServer server(slow, TestConfig(), &TestNow);
    QString error;
    ASSERT_TRUE(server.Start(&error));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/RegisterResult.aspx?";
    std::vector<std::future<HttpReply>> replies;
    for (int i = 0; i < 20; ++i) {
        SentResult sent;
        sent.score = QString::number(i);
        replies.push_back(std::async(std::launch::async, [url, sent] { return HttpRequest("POST", url + sent.Query()); }));
    }
    ASSERT_EQ(slow.firstBatch.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    server.Shutdown();
    int answered = 0;
    for (auto& reply : replies)
        answered += reply.get().status == 200;
    EXPECT_GT(answered, 0);
    EXPECT_EQ(store_->Count(), answered); // every 200 was stored; the rest were never taken
}

TEST_P(HttpTest, MarkupAndQuotesInEveryFieldStayTextOnEveryPageAndFile)
{
    ServerConfig config = TestConfig();
    config.style.fullNames = true;
    Start(config);
    if (IsSkipped())
        return;
    // Each field carries its own letter, so that a field left unescaped is told by name.
    auto marked = [](char field) { return QStringLiteral("<i>\"%1'&").arg(QLatin1Char(field)); };
    SentResult sent;
    sent.name = marked('N');
    sent.surname = marked('S');
    sent.school = marked('K');
    sent.matchId = marked('M');
    for (const char* lang : {"EN", "CZ"}) {
        sent.lang = QString::fromLatin1(lang);
        ASSERT_EQ(Send(sent).status, 200);
    }
    const std::string query = "lang=EN&period=all&school=%3Ci%3E%22K&match=%3Ci%3E%22M'%26";
    const std::vector<std::string> pages = {"/?" + query, "/?" + query + "&page=2", "/match/%3Ci%3E%22M'%26?lang=CZ"};
    for (const std::string& path : pages) {
        const HttpReply page = HttpRequest("GET", base_ + path);
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_EQ(page.body.find("<i>"), std::string::npos) << path << "\n" << page.body;
        EXPECT_EQ(page.body.find("\"M'"), std::string::npos) << path;
        if (path.find("page=2") == std::string::npos) {
            for (char field : {'N', 'S', 'K'})
                EXPECT_NE(page.body.find(std::string("&lt;i&gt;&quot;") + field + "'&amp;"), std::string::npos) << path << " " << field;
        }
        EXPECT_NE(page.body.find("&lt;i&gt;&quot;M"), std::string::npos) << path; // the heading or the form's field
    }
    // In the files a quote is doubled inside a quoted cell, whichever the separator.
    for (const char* lang : {"EN", "CZ"}) {
        const HttpReply csv = HttpRequest("GET", base_ + "/results.csv?lang=" + lang + "&period=all&match=%3Ci%3E%22M'%26");
        for (char field : {'N', 'S', 'K', 'M'})
            EXPECT_NE(csv.body.find(std::string("\"<i>\"\"") + field + "'&\""), std::string::npos) << lang << " " << field << "\n" << csv.body;
    }
}

TEST_P(HttpTest, ListsSayHowManyTheyHoldAndPageOnFoundByAnyPartOfTheSchoolsWords)
{
    Start();
    if (IsSkipped())
        return;
    std::vector<Submission> results;
    for (int i = 0; i < 150; ++i) {
        Submission s;
        s.name = QStringLiteral("Jan");
        s.surname = QStringLiteral("P%1").arg(i);
        s.school = i % 2 ? QStringLiteral("ZŠ Úvoz Brno") : QStringLiteral("Gymnázium Praha");
        s.bornYear = 2012;
        s.score = 1000 - i;
        s.difficulty = 10;
        s.gameDate = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
        s.language = QStringLiteral("EN");
        s.version = QStringLiteral("1.6");
        results.push_back(s);
    }
    store_->StoreBatch(results);
    const HttpReply first = HttpRequest("GET", base_ + "/?lang=EN&period=all");
    EXPECT_NE(first.body.find("<p class=\"count\">Best 100 of 150</p>"), std::string::npos);
    EXPECT_NE(first.body.find("<a href=\"/?lang=EN&amp;period=all&amp;page=2\">Next 100 →</a>"), std::string::npos);
    EXPECT_EQ(first.body.find("Previous 100"), std::string::npos);
    const HttpReply second = HttpRequest("GET", base_ + "/?lang=EN&period=all&page=2");
    EXPECT_NE(second.body.find("Places 101–150 of 150"), std::string::npos);
    EXPECT_NE(second.body.find("<tr><td class=\"n\">101.</td><td>Jan</td><td>P.</td>"), std::string::npos);
    EXPECT_NE(second.body.find("← Previous 100"), std::string::npos);
    EXPECT_EQ(second.body.find("Next 100"), std::string::npos);

    const HttpReply school = HttpRequest("GET", base_ + "/?lang=EN&period=all&school=uvoz");
    EXPECT_NE(school.body.find("Best 75 of 75"), std::string::npos);
    EXPECT_EQ(school.body.find("Praha</a>"), std::string::npos);
    const HttpReply csv = HttpRequest("GET", base_ + "/results.csv?lang=EN&period=all&page=2");
    EXPECT_NE(csv.body.find("\r\n101,Jan,P.,"), std::string::npos);
}

TEST_P(HttpTest, AListPageIsMadeAgainOnlyAfterItsCacheTime)
{
    for (const int seconds : {0, 60}) {
        ServerConfig config = TestConfig();
        config.listCacheSeconds = seconds;
        server_.reset();
        Start(config);
        if (IsSkipped())
            return;
        const std::string url = base_ + "/?lang=CZ&period=all&school=cache+" + std::to_string(seconds);
        HttpRequest("GET", url);
        SentResult sent;
        sent.school = QStringLiteral("Cache %1").arg(seconds);
        ASSERT_EQ(Send(sent).status, 200);
        const bool shown = HttpRequest("GET", url).body.find(">Cache " + std::to_string(seconds) + "</a>") != std::string::npos;
        EXPECT_EQ(shown, seconds == 0) << seconds;
    }
}

TEST_P(HttpTest, AnswersOtherThanStoredSayWhyInOneLine)
{
    Start();
    if (IsSkipped())
        return;
    const std::string result = "/RegisterResult.aspx?" + SentResult().Query();
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string path = result;
        path.replace(path.find(from), from.size(), to);
        return path;
    };
    const std::vector<std::tuple<std::string, std::string, long, std::string>> cases = {
        {"GET", result, 405, "use POST\n"},
        {"POST", "/", 405, "use GET\n"},
        {"GET", "/nothing", 404, "not found\n"},
        // The HTTP library hands over values as C strings; the NUL must still be seen.
        {"POST", replace("MatchId=", "MatchId=Jaro%00x"), 400, "MatchId holds a NUL character\n"},
        {"POST", replace("MatchId=", "MatchId=%FF"), 400, "MatchId is not valid UTF-8\n"},
    };
    for (const auto& [method, path, status, body] : cases) {
        const HttpReply reply = HttpRequest(method, base_ + path);
        EXPECT_EQ(reply.status, status) << method << " " << path;
        EXPECT_EQ(reply.body, body) << method << " " << path;
    }
    EXPECT_EQ(store_->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, HttpTest, testing::Values("sqlite", "postgresql"));

// A database that is down.
class BrokenStore : public ResultStore {
public:
    void StoreBatch(const std::vector<Submission>&) override { throw StoreError("connection lost"); }
    std::vector<StoredResult> Best(const ResultFilter&) override { throw StoreError("connection lost"); }
    long long CountMatching(const ResultFilter&) override { throw StoreError("connection lost"); }
    int DeletePupil(const QString&, const QString&, const QString&) override { return 0; }
    long long Count() override { return 0; }
    bool Healthy() override { return false; }
    int SchemaVersion() override { return 1; }
};

TEST(HttpServer, ADatabaseThatIsDownIsNeverAnsweredAsStored)
{
    BrokenStore store;
    HttpServer server(store, TestConfig(), &TestNow);
    QString error;
    ASSERT_TRUE(server.Start(&error));
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    const HttpReply reply = HttpRequest("POST", base + "/RegisterResult.aspx?" + SentResult().Query());
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body.find("version:"), std::string::npos);
    EXPECT_EQ(HttpRequest("GET", base + "/").status, 503);
    EXPECT_EQ(HttpRequest("GET", base + "/healthz").status, 503);
}

TEST(Https, ServesWithTheCertificateItIsGiven)
{
    QTemporaryDir dir;
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
        QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
        QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
        QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    auto read = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    ServerConfig config = TestConfig();
    config.tlsCertificate = read(cert);
    config.tlsKey = read(key);
    const std::unique_ptr<ResultStore> store = OpenSqliteStore(dir.filePath(QStringLiteral("results.sqlite")));
    HttpServer server(*store, config, &TestNow);
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());

    const HttpReply reply = HttpRequest("POST", "https://" + address + "/RegisterResult.aspx?" + SentResult().Query(), cert.toStdString());
    EXPECT_EQ(reply.status, 200) << reply.error;
    EXPECT_EQ(store->Count(), 1);
    // Without the certificate the client does not trust it; plain HTTP gets no answer.
    EXPECT_NE(HttpRequest("GET", "https://" + address + "/healthz").error, "");
    EXPECT_NE(HttpRequest("GET", "http://" + address + "/healthz").status, 200);

    // TLS 1.2 and 1.3 only, even to a client that offers no more than 1.0 or 1.1.
    const std::vector<std::pair<long, bool>> versions = {{CURL_SSLVERSION_TLSv1_0 | CURL_SSLVERSION_MAX_TLSv1_0, false},
        {CURL_SSLVERSION_TLSv1_1 | CURL_SSLVERSION_MAX_TLSv1_1, false}, {CURL_SSLVERSION_TLSv1_2 | CURL_SSLVERSION_MAX_TLSv1_2, true},
        {CURL_SSLVERSION_TLSv1_3 | CURL_SSLVERSION_MAX_TLSv1_3, true}};
    for (const auto& [version, served] : versions) {
        CURL* curl = curl_easy_init();
        const std::string url = "https://" + address + "/healthz";
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, cert.toStdString().c_str());
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, version);
        curl_easy_setopt(curl, CURLOPT_SSL_CIPHER_LIST, "DEFAULT@SECLEVEL=0"); // lets this client offer the old versions
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        EXPECT_EQ(curl_easy_perform(curl) == CURLE_OK, served) << version;
        curl_easy_cleanup(curl);
    }

    // A key of another certificate and a port in use are told apart.
    QProcess other;
    const QString otherKey = dir.filePath(QStringLiteral("other.pem"));
    other.start(QStringLiteral("openssl"), {QStringLiteral("genrsa"), QStringLiteral("-out"), otherKey, QStringLiteral("2048")});
    ASSERT_TRUE(other.waitForFinished(30000));
    ServerConfig mismatched = config;
    mismatched.tlsKey = read(otherKey);
    ServerConfig taken = config;
    taken.listen = QString::fromStdString(address);
    const std::vector<std::pair<ServerConfig, QString>> failures = {
        {mismatched, QStringLiteral("cannot start HTTPS: the TLS certificate and key do not fit each other or are not PEM")},
        {taken, QStringLiteral("cannot listen on %1: Address already in use").arg(QString::fromStdString(address))},
    };
    for (const auto& [failing, message] : failures) {
        HttpServer refused(*store, failing, &TestNow);
        QString why;
        EXPECT_FALSE(refused.Start(&why));
        EXPECT_EQ(why, message);
    }
}

} // namespace
