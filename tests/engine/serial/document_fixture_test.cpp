// Streams written by hand from the format description, record by record, and
// what the reader must make of them.
#include <gtest/gtest.h>

#include "engine/serial/collections.h"
#include "engine/serial/document.h"
#include "tests/engine/serial/stream_bytes.h"

using namespace eng::nrbf;

namespace {
const std::string kIntList =
    "System.Collections.Generic.List`1[[System.Int32, " + std::string(kMscorlib) + "]]";
constexpr std::string_view kDemo = "Demo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Typed class members, a string repeated by reference, a list referenced
// before it is defined.
std::string typedClassStream() {
    StreamBytes b;
    b.header().library(2, kDemo);
    b.u8(5).i32(1).str("Demo.Root").i32(5);
    b.str("Name").str("Scale").str("Count").str("Tags").str("Alias");
    b.u8(1).u8(0).u8(0).u8(3).u8(1);
    b.u8(11).u8(9).str(kIntList);
    b.i32(2);
    b.u8(6).i32(3).str("knife");
    b.f32(1.5f);
    b.i64(1234567890123);
    b.u8(9).i32(4);
    b.u8(9).i32(3);
    b.u8(4).i32(4).str(kIntList).i32(3).str("_items").str("_size").str("_version");
    b.u8(7).u8(0).u8(0).u8(8).u8(8).u8(8);
    b.u8(9).i32(5).i32(2).i32(7);
    b.u8(15).i32(5).i32(4).u8(8).i32(10).i32(20).i32(0).i32(0);
    return b.end().data();
}

// Value types in place (a full record, then ClassWithId), a null run in a
// BinaryArray of classes, and a string array.
std::string valueTypeStream() {
    StreamBytes b;
    b.header().library(2, kDemo);
    b.u8(5).i32(1).str("Demo.Shape").i32(2).str("Points").str("Labels");
    b.u8(4).u8(6).str("Demo.P[]").i32(2).i32(2);
    b.u8(9).i32(3).u8(9).i32(4);
    b.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str("Demo.P").i32(2);
    b.u8(5).i32(-5).str("Demo.P").i32(2).str("x").str("y").u8(0).u8(0).u8(8).u8(8).i32(2);
    b.i32(1).i32(2);
    b.u8(1).i32(-6).i32(-5).i32(3).i32(4);
    b.u8(13).u8(2);
    b.u8(17).i32(4).i32(3).u8(6).i32(7).str("a").u8(10).u8(9).i32(7);
    return b.end().data();
}

// Classes without member types, whose values carry their own types.
std::string untypedStream() {
    StreamBytes b;
    b.header().library(2, kDemo);
    b.u8(3).i32(1).str("Demo.Loose").i32(2).str("a").str("b").i32(2);
    b.u8(8).u8(8).i32(42);
    b.u8(9).i32(3);
    b.u8(16).i32(3).i32(3);
    b.u8(8).u8(11).f32(2.5f);
    b.u8(2).i32(4).str("Demo.Flag").i32(1).str("on").u8(8).u8(1).u8(1);
    b.u8(10);
    return b.end().data();
}
}  // namespace

TEST(DocumentFixture, TypedMembersStringsAndForwardReferences) {
    std::string bytes = typedClassStream();
    Document doc = Document::parse(bytes);
    ClassView root = doc.root().asClass();
    EXPECT_EQ(root.name(), "Demo.Root");
    EXPECT_EQ(root.libraryName(), kDemo);
    EXPECT_EQ(root.member("Name").asString(), "knife");
    EXPECT_EQ(root.member("Scale").as<float>(), 1.5f);
    EXPECT_EQ(root.member("Count").as<std::int64_t>(), 1234567890123);
    EXPECT_EQ(root.member("Alias").asString(), "knife");
    auto tags = readPrimitiveList<std::int32_t>(root.member("Tags"));
    EXPECT_EQ(tags.items(), (std::vector<std::int32_t>{10, 20}));
    EXPECT_EQ(tags.capacity(), 4);
    EXPECT_EQ(tags.version(), 7);
}

TEST(DocumentFixture, ValueTypesInPlaceAndNullRuns) {
    std::string bytes = valueTypeStream();
    Document doc = Document::parse(bytes);
    ClassView root = doc.root().asClass();
    ArrayView points = root.member("Points").asArray();
    ASSERT_EQ(points.length(), 4u);
    EXPECT_EQ(points.elementClassName(), "Demo.P");
    ClassView second = points.element(1).asClass();
    EXPECT_EQ(second.name(), "Demo.P");
    EXPECT_EQ(second.member("x").as<std::int32_t>(), 3);
    EXPECT_EQ(second.member("y").as<std::int32_t>(), 4);
    EXPECT_EQ(points.element(0).asClass().member("y").as<std::int32_t>(), 2);
    EXPECT_TRUE(points.element(2).isNull());
    EXPECT_TRUE(points.element(3).isNull());
    ArrayView labels = root.member("Labels").asArray();
    ASSERT_EQ(labels.length(), 3u);
    EXPECT_EQ(labels.element(0).asString(), "a");
    EXPECT_FALSE(labels.element(1).asNullableString());
    EXPECT_EQ(labels.element(2).asString(), "a");
}

TEST(DocumentFixture, UntypedMembersAndObjectArrays) {
    std::string bytes = untypedStream();
    Document doc = Document::parse(bytes);
    ClassView root = doc.root().asClass();
    EXPECT_EQ(root.member("a").as<std::int32_t>(), 42);
    ArrayView items = root.member("b").asArray();
    ASSERT_EQ(items.length(), 3u);
    EXPECT_EQ(items.element(0).as<float>(), 2.5f);
    ClassView flag = items.element(1).asClass();
    EXPECT_TRUE(flag.isSystemClass());
    EXPECT_TRUE(flag.member("on").as<bool>());
    EXPECT_TRUE(items.element(2).isNull());
}

TEST(DocumentFixture, RectangularPrimitiveArray) {
    StreamBytes b;
    b.header().u8(7).i32(1).u8(2).i32(2).i32(2).i32(3).u8(0).u8(8);
    for (int i = 0; i < 6; ++i) b.i32(i * 10);
    std::string bytes = b.end().data();
    Document doc = Document::parse(bytes);
    ArrayView a = doc.root().asArray();
    EXPECT_EQ(a.rank(), 2u);
    EXPECT_EQ(a.dimension(0), 2);
    EXPECT_EQ(a.dimension(1), 3);
    std::vector<std::int32_t> values;
    a.copyTo(values);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50}));
}

TEST(DocumentFixture, WrongTypesNameTheMember) {
    std::string bytes = typedClassStream();
    Document doc = Document::parse(bytes);
    ClassView root = doc.root().asClass();
    try {
        root.member("Scale").as<std::int32_t>();
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Demo.Root.Scale: expected Int32, found Single");
    }
    EXPECT_THROW(root.member("Name").asArray(), FormatError);
    EXPECT_THROW(root.member("Tags").asString(), FormatError);
    EXPECT_THROW(root.member("Missing"), FormatError);
    EXPECT_THROW(root.expect("Demo.Other"), FormatError);
}

TEST(DocumentFixture, MalformedStreamsAreErrors) {
    auto withRoot = [](auto&& body) {
        StreamBytes b;
        b.header();
        body(b);
        return b.data();
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"no header", StreamBytes().u8(11).data()},
        {"no message end", StreamBytes().header().data()},
        {"version 2", StreamBytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().data()},
        {"missing root", StreamBytes().header(7).u8(6).i32(1).str("x").end().data()},
        {"unknown record", withRoot([](StreamBytes& b) { b.u8(99).end(); })},
        {"string past the end",
         withRoot([](StreamBytes& b) { b.u8(6).i32(1).u8(50).bytes("ab"); })},
        {"string length of six bytes",
         withRoot([](StreamBytes& b) { b.u8(6).i32(1).bytes("\xff\xff\xff\xff\x7f").end(); })},
        {"two billion Int32s",
         withRoot([](StreamBytes& b) { b.u8(15).i32(1).i32(2000000000).u8(8).i32(0).end(); })},
        {"negative length", withRoot([](StreamBytes& b) { b.u8(16).i32(1).i32(-1).end(); })},
        {"member count beyond the data",
         withRoot([](StreamBytes& b) { b.u8(4).i32(1).str("C").i32(2000000000).end(); })},
        {"unknown library",
         withRoot([](StreamBytes& b) { b.u8(3).i32(1).str("C").i32(0).i32(5).end(); })},
        {"class id never described", withRoot([](StreamBytes& b) { b.u8(1).i32(1).i32(9).end(); })},
        {"reference to nothing",
         withRoot([](StreamBytes& b) { b.u8(16).i32(1).i32(1).u8(9).i32(42).end(); })},
        {"id twice",
         withRoot([](StreamBytes& b) { b.u8(6).i32(1).str("a").u8(6).i32(1).str("b").end(); })},
        {"null run past the end",
         withRoot([](StreamBytes& b) { b.u8(16).i32(1).i32(2).u8(13).u8(3).end(); })},
        {"typed String primitive",
         withRoot([](StreamBytes& b) { b.u8(16).i32(1).i32(1).u8(8).u8(18).str("x").end(); })},
        {"primitive array of Null",
         withRoot([](StreamBytes& b) { b.u8(15).i32(1).i32(1).u8(17).end(); })},
        {"class inside a string array", withRoot([](StreamBytes& b) {
             b.u8(17).i32(1).i32(1).u8(2).i32(2).str("C").i32(0).end();
         })},
        {"remoting call", withRoot([](StreamBytes& b) { b.u8(21).end(); })},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(Document::parse(bytes), FormatError) << name;
}

TEST(DocumentFixture, NestingIsBounded) {
    // A struct holding a struct holding a struct... 1000 levels deep.
    StreamBytes b;
    b.header();
    b.u8(4).i32(1).str("Box").i32(1).str("inner").u8(2);
    for (int i = 0; i < 1000; ++i) b.u8(1).i32(-2 - i).i32(1);
    std::string bytes = b.u8(10).end().data();
    EXPECT_THROW(Document::parse(bytes), FormatError);
}

TEST(DocumentFixture, NullRunsCostNothingUntilTakenOut) {
    // Two billion nulls in 20 bytes: valid, cheap to hold, refused when a
    // reader tries to take that many elements out.
    StreamBytes b;
    b.header().u8(16).i32(1).i32(2000000000).u8(14).i32(2000000000);
    std::string bytes = b.end().data();
    Document doc = Document::parse(bytes);
    EXPECT_LT(doc.footprintBytes(), 4096u);
    ArrayView a = doc.root().asArray();
    EXPECT_EQ(a.length(), 2000000000u);
    EXPECT_TRUE(a.element(1999999999).isNull());
    EXPECT_THROW(doc.charge(a.length() * sizeof(void*)), FormatError);
}
