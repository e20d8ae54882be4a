# What the window-free core needs: fmt, spdlog, GLM, nlohmann-json and cereal, nothing more.
# Every third-party library comes from the system (scripts/setup installs them).
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(cereal CONFIG REQUIRED)
