#pragma once
// A PostgreSQL server of the test's own: a temporary cluster (Debian's initdb and pg_ctl) that
// listens only on a Unix socket in its folder, started once per test program. PostgreSQL
// refuses to run as root, so as root the cluster runs as "nobody" in a folder it owns.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/pg_db.h"
#include "support/temp_dir.h"

namespace tarvenza::server::test {

class PostgresCluster {
public:
    static constexpr const char* BIN = "/usr/lib/postgresql/15/bin";

    // The program's cluster, started on first use; nothing (see why()) when it cannot start.
    static PostgresCluster* shared() {
        static std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
        return cluster->started_ ? cluster.get() : nullptr;
    }
    static const std::string& why() { return shared_why(); }

    ~PostgresCluster() {
        if (started_)
            run(pg("pg_ctl") + " -D " + quoted(data()) + " -m immediate -w stop >/dev/null 2>&1");
    }

    // A connection string for a new, empty database of this cluster.
    std::string fresh_database() {
        const std::string name = "store_" + std::to_string(++databases_);
        auto admin = PgDb::open(conninfo("postgres"));
        if (!admin || !admin->run_script(("CREATE DATABASE " + name).c_str())) return "";
        return conninfo(name);
    }

private:
    PostgresCluster() {
        namespace fs = std::filesystem;
        if (!fs::exists(fs::path(BIN) / "initdb")) {
            shared_why() = std::string("no PostgreSQL server programs in ") + BIN;
            return;
        }
        if (::geteuid() == 0) {
            // The folder is made by root (owner-only): nobody needs it as its own.
            if (std::system(("chown nobody " + quoted(dir_.path())).c_str()) != 0) {
                shared_why() = "cannot hand the cluster's folder to the user nobody";
                return;
            }
            as_user_ = "runuser -u nobody -- ";
        }
        // The server's log is made by the server's user; the test's shell writes initdb's.
        if (!run(pg("initdb") + " -D " + quoted(data()) +
                 " -A trust -U tarvenza -E UTF8 --locale=C --no-sync >" +
                 quoted(dir_.path() / "initdb.log") + " 2>&1") ||
            !run(pg("pg_ctl") + " -D " + quoted(data()) + " -l " +
                 quoted(dir_.path() / "server.log") + " -w -o " +
                 quoted("-k " + dir_.path().string() + " -c listen_addresses= -F") +
                 " start >/dev/null 2>&1")) {
            shared_why() = "the temporary PostgreSQL cluster did not start (see its log)";
            return;
        }
        started_ = true;
    }

    static std::string& shared_why() {
        static std::string why;
        return why;
    }
    static std::string quoted(const std::filesystem::path& path) {
        return "'" + path.string() + "'";
    }
    std::string pg(const char* program) const {
        return as_user_ + quoted(std::filesystem::path(BIN) / program);
    }
    bool run(const std::string& command) const { return std::system(command.c_str()) == 0; }
    std::filesystem::path data() const { return dir_.path() / "data"; }
    std::string conninfo(const std::string& database) const {
        return "host=" + dir_.path().string() + " user=tarvenza dbname=" + database;
    }

    tarvenza::test::TempDir dir_;
    std::string as_user_;
    bool started_ = false;
    std::atomic<int> databases_ = 0;
};

}  // namespace tarvenza::server::test
