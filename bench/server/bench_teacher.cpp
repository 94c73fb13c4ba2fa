// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The teachers' pages over a full results database: 100 000 results of 2 000 pupils in 40
// schools over the last 20 weeks. Times what the server spends on a page (token look-up, queries,
// HTML and SVG), without the network.
//   bench_teacher [--database ADDRESS] [benchmark options]   SQLite file or postgresql:// address
//   bench_teacher --fill ADDRESS [--public-url URL]          fills it, prints a link per school, stops
// An ADDRESS that already holds results is used as found.
#include "server/schoollink.h"
#include "server/schooltoken.h"
#include "server/teacherpages.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace {

// These give 40 × 50 = 2 000 pupils sharing 100 000 results, dated over the last 20 weeks.
constexpr int kSchools = 40;
constexpr int kPupilsPerSchool = 50;
constexpr int kResults = 100000;
constexpr int kWeeks = 20;

// SchoolName picks the town by school % 10 and the street by school / 10 % 4, so the 40 schools
// get 40 different town and street pairs.
const char* const kTowns[] = {"Brno", "Praha", "Ostrava", "Olomouc", "Plzeň", "Zlín", "Jihlava", "Liberec", "Tábor", "Třebíč"};
const char* const kStreets[] = {"Úvoz", "Husova", "Komenského", "Masarykova"};
const char* const kGirls[] = {"Anna", "Eliška", "Tereza", "Adéla", "Natálie", "Klára", "Barbora", "Kristýna", "Karolína", "Zuzana"};
const char* const kBoys[] = {"Jakub", "Jan", "Tomáš", "Matěj", "Vojtěch", "Lukáš", "Ondřej", "Filip", "David", "Šimon"};
// Surnames as a boy and as a girl carries them.
const std::pair<const char*, const char*> kSurnames[] = {{"Novák", "Nováková"}, {"Svoboda", "Svobodová"}, {"Dvořák", "Dvořáková"},
    {"Černý", "Černá"}, {"Procházka", "Procházková"}, {"Kučera", "Kučerová"}, {"Veselý", "Veselá"}, {"Horák", "Horáková"},
    {"Němec", "Němcová"}, {"Pokorný", "Pokorná"}, {"Marek", "Marková"}, {"Růžička", "Růžičková"}};

// This name is the key that Results stores, Open looks up and MakeLinks makes links for, so all
// three must build it the same way.
QString SchoolName(int school)
{
    return QStringLiteral("ZŠ %1 %2").arg(QString::fromUtf8(kStreets[school / 10 % 4]), QString::fromUtf8(kTowns[school % 10]));
}

// Pupils differ in skill and diligence; each improves week by week with some scatter, and moves
// up a level now and then. The same seed gives the same database.
std::vector<Submission> Results(QDate today)
{
    // A fixed seed, so every run with the same date builds the same database.
    QRandomGenerator random(20261210);
    // Each pupil's weight lies in [0.2, 2.0) and sets their share of all games; total is the sum
    // used to turn weights into counts.
    std::vector<double> weight(kSchools * kPupilsPerSchool);
    double total = 0;
    for (double& w : weight)
        total += (w = 0.2 + random.generateDouble() * 1.8);
    std::vector<Submission> results;
    results.reserve(kResults);
    // Day offsets drawn below 7 × kWeeks = 140 run from first to exactly today.
    const QDate first = today.addDays(-7 * kWeeks + 1);
    for (size_t p = 0; p < weight.size(); ++p) {
        const int school = static_cast<int>(p) / kPupilsPerSchool;
        const int index = static_cast<int>(p) % kPupilsPerSchool;
        // Girls take the even indexes. A girl and the boy after her share index / 2, and so the
        // same first-name slot and surname pair; adding the school shifts surnames from school to
        // school.
        const bool girl = index % 2 == 0;
        const auto& surname = kSurnames[(index / 2 + school) % std::size(kSurnames)];
        Submission pupil;
        pupil.name = QString::fromUtf8(girl ? kGirls[(index / 2) % 10] : kBoys[(index / 2) % 10]);
        pupil.surname = QString::fromUtf8(girl ? surname.second : surname.first);
        pupil.school = SchoolName(school);
        // Born 2011 to 2014.
        pupil.bornYear = 2011 + index % 4;
        pupil.language = QStringLiteral("CZ");
        pupil.version = QStringLiteral("1.6");
        // A pupil plays about weight / total × 100 000 games, 50 on average. The last pupil takes
        // the remainder instead, so rounding does not change the total.
        const int games = p + 1 == weight.size() ? kResults - static_cast<int>(results.size())
                                                 : static_cast<int>(std::lround(weight[p] / total * kResults));
        // Skill is the starting score, 150 to 449; growth is points gained per week, 5 to 29.
        const double skill = 150 + random.bounded(300);
        const double growth = 5 + random.bounded(25);
        for (int g = 0; g < games; ++g) {
            Submission game = pupil;
            const QDate day = first.addDays(random.bounded(7 * kWeeks));
            // Games fall between 8:00 and 15:59.
            game.gameDate = QDateTime(day, QTime(8 + random.bounded(8), random.bounded(60), random.bounded(60)));
            const double weeks = first.daysTo(day) / 7.0;
            // For example, skill 200, growth 10 and a day 70 days after first give weeks = 10, so
            // the score is 300 plus noise of up to ±80, clamped to 0–9999.
            game.score = std::clamp(static_cast<int>(skill + growth * weeks + (random.generateDouble() - 0.5) * 160), 0, 9999);
            // For the same example, 1 + (int)(2 + 2) gives level 5; a pupil goes up one level
            // every 5 weeks, within 1 to 15.
            game.difficulty = std::clamp(1 + static_cast<int>(skill / 100 + weeks / 5), 1, 15);
            results.push_back(game);
        }
    }
    return results;
}

// Holds everything the benchmarks share. dir owns the default SQLite file and removes it when the
// fixture ends.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<ResultStore> results;
    std::unique_ptr<TeacherStore> teachers;
    std::unique_ptr<TeacherPages> pages;
    std::vector<std::string> schoolPaths; // "/school/<token>", one per school
    PupilKey pupil;                        // one of the first school's pupils
    // The same date builds the results and is passed to every page answer, so the week windows the
    // pages show cover the generated games.
    QDate today = QDate::currentDate();

    void Open(const QString& address)
    {
        // Both stores open the same address. Results are generated only when the store is empty,
        // so a filled database is used as found. They are stored in 50 batches of 2 000.
        results = OpenStore(address);
        teachers = OpenTeacherStore(address);
        if (results->Count() == 0) {
            const std::vector<Submission> all = Results(today);
            for (size_t at = 0; at < all.size(); at += 2000)
                results->StoreBatch({all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(std::min(at + 2000, all.size()))});
        }
        pages = std::make_unique<TeacherPages>(*teachers);
        // The pupil page benchmark uses the pupil of the first game the store returns for the
        // first school.
        const std::vector<StoredResult> games = teachers->SchoolGames(SchoolName(0), 0);
        pupil = {games.front().name, games.front().surname, games.front().bornYear};
    }
    void MakeLinks(const QString& publicUrl, bool print)
    {
        for (int school = 0; school < kSchools; ++school) {
            QString link;
            RunSchoolLink(*teachers, {SchoolLinkRequest::Action::Make, SchoolName(school), publicUrl}, QDateTime::currentDateTime(), &link);
            // Cutting off publicUrl's length leaves the path, "/school/<token>", which Answer
            // takes without the host.
            schoolPaths.push_back(link.trimmed().mid(publicUrl.size()).toStdString());
            if (print)
                std::printf("%s  %s", qPrintable(SchoolName(school)), qPrintable(link));
        }
    }
};

// The registered benchmark functions take only the state, so they reach the data through this
// pointer, which main sets before registering them.
Fixture* fixture = nullptr;

// Only a NotFound under the first school's real path counts as an error; the wrong-token paths are
// expected to be NotFound. The bytes counter reports the body size of the last answer.
void Page(benchmark::State& state, const std::string& path, const QueryValues& query)
{
    size_t bytes = 0;
    for (auto _ : state) {
        const TeacherReply reply = fixture->pages->Answer(path, query, 0, fixture->today);
        if (reply.kind == TeacherReply::Kind::NotFound && path.starts_with(fixture->schoolPaths[0])) {
            state.SkipWithError("the page was not found");
            return;
        }
        bytes = static_cast<size_t>(reply.body.size());
        benchmark::DoNotOptimize(reply.body.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void SchoolPage(benchmark::State& state)
{
    Page(state, fixture->schoolPaths[0], {});
}

void SchoolPageSortedByBest(benchmark::State& state)
{
    Page(state, fixture->schoolPaths[0], {{"sort", "best"}, {"born", "2012"}});
}

void PupilPage(benchmark::State& state)
{
    const PupilKey& p = fixture->pupil;
    Page(state, fixture->schoolPaths[0] + "/pupil", {{"name", p.name.toStdString()}, {"surname", p.surname.toStdString()}, {"born", std::to_string(p.bornYear)}});
}

void ClassPage(benchmark::State& state)
{
    Page(state, fixture->schoolPaths[0] + "/class", {});
}

// A wrong token costs the same however close it comes to a right one: it is looked up by its hash.
void WrongTokenNearMiss(benchmark::State& state)
{
    std::string path = fixture->schoolPaths[0];
    // Changing the last character to A, or to B if it already was A, always gives a token that
    // differs from the real one in one place only.
    path.back() = path.back() == 'A' ? 'B' : 'A';
    Page(state, path, {});
}

void WrongTokenFarMiss(benchmark::State& state)
{
    Page(state, "/school/" + std::string(43, 'x'), {});
}

} // namespace

int main(int argc, char** argv)
{
    // As the server does: glibc looks at /etc/localtime again for every local time unless TZ names it once.
    setenv("TZ", ":/etc/localtime", 0);
    QCoreApplication app(argc, argv);
    QString address, fill, publicUrl = QStringLiteral("http://127.0.0.1:8080");
    // Options this program uses are taken out; the rest, starting with the program name, go to
    // benchmark::Initialize.
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--database" && i + 1 < argc)
            address = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--fill" && i + 1 < argc)
            fill = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--public-url" && i + 1 < argc)
            publicUrl = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    Fixture data;
    fixture = &data;
    try {
        // With --fill, the database is filled and the links printed, and no benchmark runs.
        if (!fill.isEmpty()) {
            data.Open(fill);
            data.MakeLinks(publicUrl, true);
            return 0;
        }
        // With no --database, a new SQLite file inside the fixture's temporary folder is filled on
        // every run.
        data.Open(address.isEmpty() ? data.dir.filePath(QStringLiteral("results.sqlite")) : address);
        data.MakeLinks(publicUrl, false);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "bench_teacher: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "%lld results; pupil %s %s (%d) has %zu games\n", data.results->Count(), qPrintable(data.pupil.name),
        qPrintable(data.pupil.surname), data.pupil.bornYear, data.teachers->PupilGames(SchoolName(0), data.pupil).size());
    for (auto [name, function] : {std::pair{"SchoolPage", &SchoolPage}, {"SchoolPageSortedByBest", &SchoolPageSortedByBest},
             {"PupilPage", &PupilPage}, {"ClassPage", &ClassPage}, {"WrongTokenNearMiss", &WrongTokenNearMiss},
             {"WrongTokenFarMiss", &WrongTokenFarMiss}}) {
        // Each benchmark runs five times, and only the mean, median and spread are reported.
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }
    // Initialize may shorten the array and the count as it takes its options, so it gets a copy of
    // the count.
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
