// Shared fixture of the table tests: a scratch directory named by its DOS
// path, file bytes, and the entries of an index file.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "db/index_file.h"
#include "db/table.h"
#include "db/table_internal.h"
#include "tests/support/temp_home.h"

namespace dbtest {

using Bytes = std::vector<std::uint8_t>;

// The engine's view of an open table (the tests look behind the handle).
inline db::TableState* stateOf(db::Table* table) { return static_cast<db::TableState*>(table); }

class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.made());
        host_ = scratch_.path().string();
        dos_ = "C:";
        for (char c : host_) dos_ += c == '/' ? '\\' : c;
        dos_ += '\\';
    }
    void TearDown() override { db::Table::shutdownEngine(); }

    std::string dos(const std::string& name) const { return dos_ + name; }
    std::string host(const std::string& name) const { return host_ + "/" + name; }

    Bytes bytes(const std::string& hostName) const {
        std::ifstream in(host(hostName), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void writeBytes(const std::string& hostName, const Bytes& data) const {
        std::ofstream out(host(hostName), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    static Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
        if (at >= b.size()) return {};
        return Bytes(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + n)));
    }

    // Every (key, reference) of an index file whose key starts with one of
    // `prefixes`, in file order. The engine must be running.
    std::vector<std::pair<Bytes, int32_t>> entries(const std::string& hostName,
                                                   std::initializer_list<int> prefixes) const {
        std::vector<std::pair<Bytes, int32_t>> out;
        db::IndexCursor* c = db::IndexFile::open(host(hostName).c_str());
        if (c == nullptr) return out;
        int32_t ref = 0;
        while (db::IndexCursor::next(c, &ref) == 1) {
            int length = 0;
            db::IndexCursor::currentKeyLength(c, &length);
            Bytes key(std::size_t(length) + 1);
            db::IndexCursor::currentKey(c, key.data(), length + 1);
            key.resize(std::size_t(length));
            for (int p : prefixes)
                if (!key.empty() && key[0] == p) out.emplace_back(key, ref);
        }
        db::IndexCursor::close(c);
        return out;
    }

    test_support::TemporaryDirectory scratch_{"dbtab_"};
    std::string host_, dos_;
};

}  // namespace dbtest
