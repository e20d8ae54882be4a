// The balance table of sweep reports: `tallgrass_balance [--band LOW HIGH] [--svg FILE] A.json ...`
// sums the reports (any seeds, one role or both), prints the win rate per map and role with the
// cells outside the band (in percent, default 30 to 80) marked, writes the chart of the sums,
// and exits 1 when a cell is outside the band.

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/BalanceTable.h"

int main(int argc, char** argv) {
    CLI::App cli{"The built-in player's win rate per map and role over sweep reports"};
    std::pair<double, double> band{30, 80};
    std::string svg;
    std::vector<std::string> reports;
    cli.add_option("--band", band, "lowest and highest win rate in percent")->check(CLI::Range(0.0, 100.0));
    cli.add_option("--svg", svg, "write the chart of the summed reports here");
    cli.add_option("reports", reports, "sweep reports (JSON)")->required();
    CLI11_PARSE(cli, argc, argv);
    if (band.first > band.second) {
        std::cerr << "--band: the low edge is above the high one\n";
        return 2;
    }
    const App::BalanceBand edges{band.first / 100, band.second / 100};

    App::BalanceTable table;
    try {
        for (const std::string& file : reports) table.Add(App::SweepReport::Read(file), file);
    } catch (const App::ReportError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    std::cout << table.Text(edges);
    if (!svg.empty()) {
        std::ofstream out(svg, std::ios::binary | std::ios::trunc);
        out << table.Svg(edges);
        out.close();
        if (!out) {
            std::cerr << fmt::format("can't write {}\n", svg);
            return 2;
        }
        std::cout << fmt::format("chart: {}\n", svg);
    }
    return table.Inside(edges) ? 0 : 1;
}
