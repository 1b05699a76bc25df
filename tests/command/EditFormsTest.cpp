// EDIT DATA and its forms, EDIT MODEL and FIX, typed on the command line.

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "EditFixture.h"

namespace veldo::test {
namespace {

class EditFormsTest : public EditTest {
 protected:
  // From now on notes, at every wait for a key, where the highlighted field of the form
  // stands (rows 0 to 14, the report block), as (row, column); waits without one (the
  // command line) are left out.
  void traceFields() {
    fields.clear();
    mem->onWait = [this](const TextGrid& g) {
      for (int r = 0; r <= 14; ++r)
        for (int c = 0; c < kCols; ++c)
          if (g.cells[r][c].attr == con->color(2)) {
            fields.emplace_back(r, c);
            return;
          }
    };
  }

  std::vector<std::pair<int, int>> fields;
};

using Pos = std::pair<int, int>;

TEST_F(EditFormsTest, DescriptionFormVisitsTheFieldsOfTheTestInOrder) {
  const Pos name{1, 39}, l4{3, 19}, r4{3, 62}, l5{4, 19}, r5{4, 62}, l6{5, 19}, r6{5, 62},
      l7{6, 19}, r7{6, 62}, l8{7, 19}, r8{7, 62}, l9{8, 19}, r9{8, 62}, l10obs{9, 23}, r10{9, 62},
      l10f{9, 44}, l11{10, 44}, l13{12, 34}, r13{12, 46}, l14{13, 34}, r14{13, 46};
  struct Case {
    const char* testCode;
    std::vector<Pos> order;
  };
  const std::vector<Case> cases{
      {"FCON", {name, l4, r4,     l5,  r5,  l6,  r6,  l7,  r7,  l8,
                r8,   l9, l10obs, r10, l11, l13, r13, l14, r14, name}},
      {"FCOR", {name, l4, r4,     l5,  r5,  l6,  r6,  l7,  r7,  l8,  r8,
                l9,   r9, l10obs, r10, l11, l13, r13, l14, r14, name}},
      {"FCPN",
       {name, l4, r4, l5, r5, l6, r6, l7, r7, l8, r8, l9, l10obs, r10, l11, l13, r13, l14, name}},
      {"FCFN", {name, l4, r4, l5, r5, l6, r6, l7, r7, l8, r8, l9, l10f, l11, l13, r13, name}},
  };
  for (const Case& c : cases) {
    rs->dataSet.testCode.assign(c.testCode);
    traceFields();
    run("EDIT DATA PARAMETERS\n" + std::string(c.order.size() - 1, '\n') + "{End}");
    EXPECT_EQ(fields, c.order) << c.testCode;
    EXPECT_EQ(mem->beeps(), 0) << c.testCode;
  }
}

TEST_F(EditFormsTest, DescriptionFormCursorKeys) {
  struct Case {
    const char* testCode;
    std::string keys;
    Pos at;  // where the last key leaves the cursor
    int beeps;
  };
  const std::string down8 = "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}";
  const std::vector<Case> cases{
      {"FCON", "{Up}", {1, 39}, 1},           // at the name
      {"FCON", "\n{Right}{Up}", {3, 62}, 1},  // 4R is the top right field
      {"FCON", "\n{Right}{Left}{Left}", {3, 19}, 1},
      {"FCON", "\n{Down}{Down}{Right}{Down}{Down}", {7, 62}, 0},              // 6R, 7R, 8R
      {"FCON", "\n{Down}{Down}{Down}{Down}{Right}{Down}", {8, 19}, 0},        // 8R to 9L (no 9R)
      {"FCOR", "\n{Down}{Down}{Down}{Down}{Right}{Down}{Down}", {8, 62}, 1},  // 9R: beep
      // Eight Downs from 4L reach 13L.
      {"FCON", "{Home}\n" + down8 + "{Right}{Down}", {13, 46}, 0},  // 13R to 14R
      {"FCPN", "\n" + down8 + "{Right}{Down}", {1, 39}, 0},         // no 14R: the name
      {"FCFN", "\n" + down8 + "{Down}", {1, 39}, 0},                // no line 14: the name
      {"FCON", "\n" + down8 + "{Right}{Up}", {10, 44}, 0},          // 13R to 11L
      {"FCON", "\n" + down8 + "{Down}{Down}", {13, 34}, 1},         // 14L: a beep
      {"FCON", "\n" + down8 + "{Down}{Right}{Down}", {13, 46}, 1},  // 14R: a beep
      {"FCON", "\n" + down8 + "{Left}{Right}", {12, 46}, 1},
      {"FCON", "\n\n\n{Home}", {1, 39}, 0},
  };
  for (const Case& c : cases) {
    rs->dataSet.testCode.assign(c.testCode);
    mem->sounds.clear();
    traceFields();
    run("EDIT DATA PARAMETERS\n" + c.keys + "{End}");
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.back(), c.at) << c.testCode << " " << c.keys;
    EXPECT_EQ(mem->beeps(), c.beeps) << c.testCode << " " << c.keys;
  }
}

TEST_F(EditFormsTest, DescriptionFormStoresAndWritesBackInTheTablesForm) {
  DataSet& ds = rs->dataSet;
  keepScreenShowing(22, 9, "Enter new data, use <F2> to edit data,");
  // Name, client; the rate (6R) refused as "x", then 12.5; the water table (9L) as 3.14159.
  run("EDIT DATA PARAMETERS\nwell7\nAcme\n\n\n\n\nx\n12.5\n\n\n\n\n3.14159\n{End}");
  EXPECT_EQ(ds.dataSetName, "WELL7");
  EXPECT_EQ(ds.client, "Acme");
  EXPECT_EQ(ds.testDate, "13-MAR-63");  // the empty entry kept it
  EXPECT_FLOAT_EQ(ds.testRate, 12.5f);
  EXPECT_FLOAT_EQ(ds.waterTable, 3.14159f);
  EXPECT_EQ(mem->beeps(), 1);
  EXPECT_EQ(keptRow(1, 39, 8), "WELL7   ");
  EXPECT_EQ(keptRow(3, 19, 30), "Acme" + std::string(26, ' '));
  EXPECT_EQ(keptRow(5, 62, 8), "   12.50");
  EXPECT_EQ(keptRow(8, 19, 8), "     3.1");    // "     3.142" cut to the field's 8 columns
  EXPECT_EQ(row(5), std::string(kCols, ' '));  // the screen is cleared at the end
}

TEST_F(EditFormsTest, ScreenDepthsAreCheckedAgainstTheThicknessAndTheOtherEnd) {
  struct Case {
    const char* keys;  // from the pumping-screen top (13L)
    float top, bottom;
    int beeps;
  };
  // Thickness 1300, top 43, bottom 183 in the built-in data set.
  const std::vector<Case> cases{
      {"\n140{Left}150\n", 43, 140, 1},  // a top of 150 over a bottom of 140
      {"150\n200\n", 150, 200, 0},
      {"190\n", 43, 183, 1},      // top below the bottom beeps, asked again
      {"\n1300\n", 43, 1300, 0},  // bottom equal to the thickness
      {"-1\n", 43, 183, 1},
      {"\n1301\n", 43, 183, 1},
  };
  for (const Case& c : cases) {
    rs->dataSet = makeDefaultDataSet();
    rs->dataSet.testCode.assign("FCFN");
    mem->sounds.clear();
    // From the name: Down nine times is 13L.
    run(std::string(
            "EDIT DATA PARAMETERS\n{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}") +
        c.keys + "{End}");
    EXPECT_FLOAT_EQ(rs->dataSet.pumpScreenTop, c.top) << c.keys;
    EXPECT_FLOAT_EQ(rs->dataSet.pumpScreenBottom, c.bottom) << c.keys;
    EXPECT_EQ(mem->beeps(), c.beeps) << c.keys;
  }
}

TEST_F(EditFormsTest, TopEqualToTheThicknessPassesTheFormNotTheScreenCheck) {
  rs->dataSet.aquiferThickness = 183;
  run("EDIT DATA PARAMETERS\n{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}183{End}");
  EXPECT_FLOAT_EQ(rs->dataSet.pumpScreenTop, 183);
  EXPECT_TRUE(said("TOP OF PUMPING WELL SCREEN"));
}

TEST_F(EditFormsTest, NonPositiveRateIsQuestionedAtTheEnd) {
  DataSet& ds = rs->dataSet;
  ds.testRate = 0;
  // End: the box; yes: back to the form (the name); the rate becomes 5; Esc ends at once.
  run("EDIT DATA PARAMETERS\n{End}y{Down}{Down}{Down}{Right}5{Esc}");
  EXPECT_FLOAT_EQ(ds.testRate, 5);
  EXPECT_TRUE(said("VALUE OF FLOW RATE/DRAWDOWN"));
  EXPECT_EQ(mem->pendingKeys(), 0u);
  // No ends the form with the rate as it is.
  ds.testRate = -2;
  mem->transcript.clear();
  run("EDIT DATA PARAMETERS\n{End}nSHOW\n");
  EXPECT_FLOAT_EQ(ds.testRate, -2);
  EXPECT_TRUE(said("COMMAND?SHOW"));
}

TEST_F(EditFormsTest, TestTypeForm) {
  struct Case {
    const char* before;
    const char* keys;
    const char* after;
  };
  const std::vector<Case> cases{
      {"FCON", "{End}", "FCON"},
      {"FCON", "{Right}{Esc}", "VCON"},                      // Esc keeps the choices
      {"FCOR", "{Right}{Down}{Down}{Down}{End}", "VCON"},    // Variable Flow: Normal Test
      {"FCON", "{Up}{Right}{End}", "FCOR"},                  // group 4 from group 1
      {"DCFN", "{Left}{End}", "VCFN"},                       // wraps within three
      {"SCON", "{End}", "DCON"},                             // a slug test is not offered
      {"FCON", "\n{Right}\n{Left}{Left}\n\n{End}", "FUPN"},  // Enter goes to the next group
      {"VCON", "{Down}{Down}{Down}{Right}{End}", "VCON"},    // one choice for variable flow
  };
  for (const Case& c : cases) {
    rs->dataSet.testCode.assign(c.before);
    run(std::string("EDIT DATA TYPE\n") + c.keys);
    EXPECT_EQ(rs->dataSet.testCode, c.after) << c.before << " " << c.keys;
  }
}

TEST_F(EditFormsTest, TestTypeFormLayout) {
  rs->dataSet.testCode.assign("VUPN");
  keepScreenShowing(22, 10, "Use up/down arrows to choose parameter");
  run("EDIT DATA TYPE\n{End}");
  EXPECT_EQ(keptRow(23, 10, 39), "Use left/right arrows to make selection");
  EXPECT_EQ(keptRow(24, 10, 38), "Press <end> key to complete selections");
  EXPECT_EQ(keptRow(4, 10, 33), "   TYPE OF TEST: Variable Flow   ");
  EXPECT_EQ(keptRow(8, 10, 33), "TYPE OF AQUIFER: Unconfined      ");
  EXPECT_EQ(keptRow(12, 10, 33), "   TYPE OF WELL: Piezometer Well ");
  EXPECT_EQ(keptRow(16, 10, 33), "NORMAL/RECOVERY: Normal Test     ");
  EXPECT_EQ(keptRow(6, 2, 52), "Const. Drawdown   Const. Flow Rate  Variable Flow   ");
  EXPECT_EQ(keptRow(19, 2, 34), "Normal Test       Recovery Test   ");
  // The current choice of the group being edited is highlighted.
  EXPECT_EQ(kept.cells[6][38].attr, con->color(2));
  EXPECT_EQ(kept.cells[6][2].attr, con->color(1));
}

TEST_F(EditFormsTest, ModelFormByModel) {
  struct Case {
    const char* model;
    const char* keys;  // after the model menu
    std::vector<float> params;
    int nParams;
  };
  const std::vector<Case> cases{
      // TH35: S and T alternate.
      {"TH35", "1e-4\n500\n2e-4{End}", {2e-4f, 500, 0.5f, 0.25f}, 2},
      {"HT60", "\n\n7{End}", {1e-5f, 1000, 7, 0.25f}, 3},
      {"HT64", "\n\n0{End}", {1e-5f, 1000, 0, 0.25f}, 2},
      {"HT64", "\n\n\n0.75{End}", {1e-5f, 1000, 0.5f, 0.75f}, 4},
      {"NU75", "\n\n0.4\n0.2{End}", {1e-5f, 1000, 0.2f, 0.4f}, 4},
      {"HT60", "x\n3e-5{Esc}9\n{End}", {3e-5f, 9, 0.5f, 0.25f}, 3},  // Esc moves on
  };
  for (const Case& c : cases) {
    ModelParameters& m = rs->dataSet.model;
    m.modelCode.assign(c.model);
    m.param[0] = 1e-5f;
    m.param[1] = 1000;
    m.param[2] = 0.5f;
    m.param[3] = 0.25f;
    mem->sounds.clear();
    run(std::string("EDIT MODEL\n\n") + c.keys);  // Enter keeps the model in the menu
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m.param[i], c.params[i]) << c.model << i;
    EXPECT_EQ(m.nParams, c.nParams) << c.model << " " << c.keys;
  }
  EXPECT_EQ(mem->sounds.size(), 1u);  // the bell for "x"
}

TEST_F(EditFormsTest, ModelFormWritesBackInTheReportsForm) {
  rs->dataSet.model.modelCode.assign("NU75");
  keepScreenShowing(22, 19, "Enter new data or just press return: ");
  run("EDIT MODEL\n\n0.00012\n\n\n0.25\n");
  EXPECT_EQ(keptRow(5, 21, 11), "  1.200E-04");
  EXPECT_EQ(keptRow(9, 35, 11), "    0.25000");
  EXPECT_EQ(keptRow(23, 23, 37), "Use <F2> to edit value, <end> to exit");
}

TEST_F(EditFormsTest, FixedFreeForm) {
  struct Case {
    const char* model;
    const char* keys;
    std::vector<bool> fixed;
    bool message;
  };
  const std::vector<Case> cases{
      {"HT60",
       "\n{Right}\n{Right}\n{End}\n{End}",
       {true, true, false, false},
       true},  // then slot 3 freed
      {"TH35", "\n{Right}\n{End}", {true, true, false, false}, false},
      {"HT64", "{Down}\n{Up}\n{End}", {false, true, false, true}, false},  // up arrives at mark 2
      {"NU75", "{Down}{Down}\n{Right}{Home}\n{End}", {true, false, true, false}, false},
      {"NU75", "{Down}{Down}{Down}{Up}\n{End}", {false, false, false, true}, false},
  };
  for (const Case& c : cases) {
    ModelParameters& m = rs->dataSet.model;
    m.modelCode.assign(c.model);
    m.paramFixed.fill(false);
    rs->flags.modelComputed = rs->flags.resolutionValid = true;
    mem->transcript.clear();
    // For the HT60 case the form comes again after the message: slot 3 is freed there.
    std::string keys = c.keys;
    if (c.message) keys = "\n{Right}\n{Right}\n{End} {Right}{Right}\n{End}";
    run("FIX\n" + keys);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m.paramFixed[i], c.fixed[i]) << c.model << i;
    EXPECT_EQ(said("AT LEAST ONE PARAMETER MUST BE FREE"), c.message) << c.model;
    EXPECT_TRUE(rs->flags.modelComputed) << c.model;
    EXPECT_FALSE(rs->flags.resolutionValid) << c.model;
  }
}

TEST_F(EditFormsTest, FixedFreeFormMarksAndBeeps) {
  rs->dataSet.model.modelCode.assign("HT64");
  rs->dataSet.model.paramFixed.fill(false);
  keepScreenShowing(22, 15, "Press return to toggle, arrow keys to move");
  // Left on the first mark, Up on row 6, Right on row 8, Down on the last row, Esc, x+Enter.
  run("FIX\n{Left}{Up}{Down}{Right}{Down}{Esc}x\n{End}");
  EXPECT_EQ(mem->beeps(), 5);
  EXPECT_EQ(keptRow(6, 24, 5), " FREE");
  EXPECT_EQ(keptRow(8, 43, 5), "FIXED");  // typed text does not stay over the mark
  EXPECT_TRUE(rs->dataSet.model.paramFixed[3]);
}

TEST_F(EditFormsTest, EditAloneAsksWhatAndDataRunsTheWholeSequence) {
  keepScreenShowing(4, 10, "DATA TIME UNITS:");
  run("EDIT\nDATA\n{Esc}");
  EXPECT_TRUE(said("WHAT? DATA"));
  EXPECT_EQ(keptRow(2, 10, 8), "QUANTITY");
  // Esc in the unit form: neither the description form nor the worksheet.
  EXPECT_FALSE(said("Enter new data, use <F2> to edit data,"));
  EXPECT_FALSE(said("ENTER NEW VALUE"));
}

TEST_F(EditFormsTest, EscInTheDescriptionFormSkipsTheWorksheet) {
  rs->flags.modelComputed = true;
  run("EDIT DATA\n{End}{End}{Esc}");
  EXPECT_TRUE(said("Enter new data, use <F2> to edit data,"));
  EXPECT_FALSE(said("ENTER NEW VALUE"));
  EXPECT_FALSE(rs->flags.modelComputed);
  // End there goes on to the worksheet.
  run("EDIT DATA\n{End}{End}{End}{End}");
  EXPECT_TRUE(said("ENTER NEW VALUE"));
  EXPECT_EQ(mem->pendingKeys(), 0u);
}

TEST_F(EditFormsTest, ReadOfAPlainTableOpensTheDescriptionForm) {
  {
    std::ofstream out(dir / "a" / "TABLE.TXT");
    out << "time,drawdown\n1,0.5\n2,0.7\n";
  }
  // The rate (6R) and the radius (10R of an observation well) before anything is computed.
  run("READ A:TABLE.TXT\n\n\n\n\n\n\n250\n\n\n\n\n\n\n40{End}");
  EXPECT_TRUE(said("Enter new data, use <F2> to edit data,"));
  EXPECT_EQ(rs->dataSet.nPoints, 2);
  EXPECT_FLOAT_EQ(rs->dataSet.testRate, 250);
  EXPECT_FLOAT_EQ(rs->dataSet.obsRadius, 40);
}

TEST_F(EditFormsTest, EditDataWithAnUnknownWordIsInvalid) {
  run("EDIT DATA XYZ\n");
  EXPECT_TRUE(said("\"XYZ       \" IS INVALID"));
}

}  // namespace
}  // namespace veldo::test
