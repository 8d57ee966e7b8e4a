# make run | make test: install what is missing, configure, build, then start norvane or run the tests.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build needs; checked one by one so only the missing ones are installed. A
# goal's own further packages are GOAL_PACKAGES.<goal>, beside the goal.
PACKAGES := cmake ninja-build g++ pkg-config qt6-base-dev
# The window icon is rendered from its SVG at build time.
PACKAGES += librsvg2-bin
# Only the tests need GoogleTest, and the checkers of the installed desktop entries and metainfo.
TEST_PACKAGES := googletest libgtest-dev libgmock-dev desktop-file-utils appstream
# The session start's tests start its entries as the desktop does, with GLib's launcher.
TEST_PACKAGES += libglib2.0-bin
# The Debian package's test builds it and checks it with lintian.
TEST_PACKAGES += dpkg-dev lintian
# The notification area's test runs the program beside trayer on a virtual display with a window
# manager, and looks at the windows with xdotool, xwininfo and xprop.
TEST_PACKAGES += xvfb openbox trayer xdotool x11-utils
# The sunrise and sunset tests compare with an almanac's figures, python3-ephem's.
TEST_PACKAGES += python3-ephem
PROGRAMS := norvane norvane-lite norvane-pilot

.PHONY: all deps configure build run test clean

all: build

# Every goal starts here, once per make call: so the packages of all the goals named are checked
# together, and make test windows installs the Windows packages too.
deps:
	@cmake/install-packages.sh $(sort $(PACKAGES) \
	  $(foreach goal,$(MAKECMDGOALS),$(GOAL_PACKAGES.$(goal))))

# A build folder made here has no tests; make test turns them on in it. make run and make install
# build the programs alone either way.
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
$(BUILD_DIR)/build.ninja: | deps
	$(CONFIGURE) -DBUILD_TESTING=OFF

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

# Where make install puts the programs (make uninstall takes the same PREFIX). DESTDIR=/stage
# stages the install for a package: every file goes under /stage/PREFIX, while the desktop entries
# and the list of installed files name the paths they will have once the package is unpacked.
PREFIX ?= $(HOME)/.local
# The shell's prefix and destdir: PREFIX and DESTDIR as absolute paths, links left as they are.
INSTALL_PATHS = prefix="$$(realpath -ms -- "$(PREFIX)")"; \
  destdir="$(if $(DESTDIR),$$(realpath -ms -- "$(DESTDIR)"))"

.PHONY: install uninstall

# Each program stripped in PREFIX/lib/norvane/<name>/, a launcher in PREFIX/bin, the desktop
# entries, the metainfo and the icon under PREFIX/share. The list of installed files is kept beside
# the programs, so that uninstall does not depend on the build folder that did the install.
install: build
	@$(INSTALL_PATHS); \
	DESTDIR="$$destdir" cmake --install $(BUILD_DIR) --prefix "$$prefix" --strip && \
	cp $(BUILD_DIR)/install_manifest.txt "$$destdir$$prefix/lib/norvane/install_manifest.txt"

# The installed files go, the files the programs wrote stay: see packaging/uninstall.sh.
uninstall:
	@$(INSTALL_PATHS); packaging/uninstall.sh "$$prefix" "$$destdir"

# make deb: dist/norvane_<version>_amd64.deb, the programs as make install PREFIX=/usr puts them,
# with the man page, copyright and changelog beside them: see packaging/debian/build-deb.sh.
DEB_DIST ?= dist

.PHONY: deb

GOAL_PACKAGES.deb = dpkg-dev
deb: build
	packaging/debian/build-deb.sh $(BUILD_DIR) $(DEB_DIST)

run: build
	$(BUILD_DIR)/ui/norvane

# make test leaves out the tests labelled stress, which take minutes; make stress runs them alone.
GOAL_PACKAGES.test = $(TEST_PACKAGES)
test: deps
	$(CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -LE stress

.PHONY: stress
GOAL_PACKAGES.stress = $(TEST_PACKAGES)
stress: deps
	$(CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L stress

# make format-check: every tracked C++ source and header against .clang-format, changing nothing
# and failing on any difference; make format rewrites them so. Pinned to Debian's clang-format 14,
# as another version lays out some lines differently.
CLANG_FORMAT := clang-format-14
CXX_FILES = git ls-files -z '*.cpp' '*.h'

.PHONY: format format-check

GOAL_PACKAGES.format-check = clang-format-14
format-check: deps
	$(CXX_FILES) | xargs -0 $(CLANG_FORMAT) --dry-run -Werror

GOAL_PACKAGES.format = clang-format-14
format: deps
	$(CXX_FILES) | xargs -0 $(CLANG_FORMAT) -i

# make lint: clang-tidy 14 with the checks the .clang-tidy files enable (cmake/lint.sh) over every
# source in LINT_FOLDERS and the headers there; any finding fails. make lint-linux lints what the
# Linux build compiles, in a build folder of its own with the tests, the benchmarks and the fuzzers
# on, by clang, which the fuzzers need; make lint-windows the sources that only the Windows build
# compiles, parsed for mingw-w64 against the static Qt's headers. Each build goes only as far as
# moc needs: the QtTest sources include its output. A new folder joins the list; its sources come
# from the builds.
LINT_FOLDERS := engine log files ui tests bench fuzz
LINT_DIR ?= build-lint
LINT_WINDOWS_DIR ?= build-lint-windows
LINT_OPTIONS := -DBUILD_TESTING=ON -DNORVANE_BENCH=ON -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON
LINT_LINUX_PACKAGES = clang-tidy-14 clang libbenchmark-dev $(TEST_PACKAGES)

.PHONY: lint lint-linux lint-windows

GOAL_PACKAGES.lint = $(GOAL_PACKAGES.lint-linux) $(GOAL_PACKAGES.lint-windows)
lint: lint-linux lint-windows

$(LINT_DIR)/build.ninja: | deps
	cmake -S . -B $(LINT_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_CXX_COMPILER=clang++ \
	  $(LINT_OPTIONS) -DNORVANE_FUZZ=ON

GOAL_PACKAGES.lint-linux = $(LINT_LINUX_PACKAGES)
lint-linux: deps $(LINT_DIR)/build.ninja
	cmake --build $(LINT_DIR) -j $(JOBS) --target autogen
	cmake/lint.sh $(LINT_DIR) $(JOBS) $(LINT_FOLDERS)

$(LINT_WINDOWS_DIR)/build.ninja: | deps
	$(WINDOWS_CONFIGURE) -B $(LINT_WINDOWS_DIR) $(LINT_OPTIONS)

# The Linux build's database says which sources only the Windows build compiles.
GOAL_PACKAGES.lint-windows = $(LINT_LINUX_PACKAGES) $(WINDOWS_PACKAGES)
lint-windows: deps $(LINT_DIR)/build.ninja $(LINT_WINDOWS_DIR)/build.ninja
	cmake --build $(LINT_WINDOWS_DIR) -j $(JOBS) --target autogen
	cmake/lint.sh --windows-beside $(LINT_DIR) $(LINT_WINDOWS_DIR) $(JOBS) $(LINT_FOLDERS)

# make screenshot: build/screenshots/first-run.png, plan.png, history.png, days.png, sun.png and
# sun-plan.png, the README's first run, Plan window, its history, Days window and its Sun group,
# from the real windows on the offscreen platform; the tool is built with the tests, whose fakes
# hold its clock still. The README shows copies of them in data/screenshots/.
.PHONY: screenshot
GOAL_PACKAGES.screenshot = $(TEST_PACKAGES)
screenshot: deps
	$(CONFIGURE) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS) --target norvane-first-run-screenshot
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tests/screenshot/norvane-first-run-screenshot

clean:
	rm -rf $(BUILD_DIR)

# make fuzz: each libFuzzer target for FUZZ_SECONDS on a copy of its seeds in fuzz/corpus/; fails
# on any finding. make sanitize: the whole test suite built with ASan and UBSan.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := parse_time settings
SANITIZE_DIR ?= build-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(abspath tests/sanitize/leaks.supp)

.PHONY: fuzz sanitize

# The libraries get libFuzzer's coverage too, so the fuzzers are steered by the code they test.
$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_CXX_COMPILER=clang++ \
	  -DBUILD_TESTING=OFF -DNORVANE_FUZZ=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $(SANITIZE_FLAGS)"

GOAL_PACKAGES.fuzz = clang libclang-rt-14-dev
fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@failed=0; for t in $(FUZZ_TARGETS); do \
	  $(SANITIZE_ENV) fuzz/run.sh $(FUZZ_DIR)/fuzz/fuzz_$$t fuzz/corpus/$$t $(FUZZ_DIR)/runs/$$t $(FUZZ_SECONDS) || failed=1; \
	done; exit $$failed

$(SANITIZE_DIR)/build.ninja: | deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)"

GOAL_PACKAGES.sanitize = $(TEST_PACKAGES)
sanitize: deps $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) -LE stress

# make windows: the three programs for 64-bit Windows in dist/windows/, each one self-contained
# .exe, cross-built against a static Qt that is built once from Debian's qt6-base source and kept
# in ~/.cache/norvane (NORVANE_CACHE=... for elsewhere). make test-windows: every test suite built
# for Windows and run under Wine, headless, plus the real programs under Wine on a virtual display.
WINDOWS_DIR ?= build-windows
WINDOWS_DIST ?= dist/windows
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  qt6-base-dev-tools dpkg-dev wine wine64 fonts-wine xvfb xauth
# The programs' icon is put together from its rendered pictures; the downloads are zipped and the
# installer is built with NSIS.
WINDOWS_PACKAGES += icoutils
PACKAGING_PACKAGES := nsis zip
# Wine keeps its own C: drive for the tests, apart from the user's ~/.wine.
WINEPREFIX_DIR := $(abspath $(WINDOWS_DIR))/wine

.PHONY: windows test-windows windows-package

# Two builds of one commit give the same bytes: the linker stamps the programs, and rcc each
# resource file, with the commit's time instead of the build's.
COMMIT_TIME := $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(COMMIT_TIME),)
windows test-windows windows-package: export SOURCE_DATE_EPOCH ?= $(COMMIT_TIME)
endif

# A cross build for Windows, configured in the folder that follows -B; the static Qt is built first
# if the cache has none.
WINDOWS_CONFIGURE = qt="$$(JOBS=$(JOBS) cmake/build-windows-qt.sh)" && \
  cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64-x86_64.cmake) \
  -DCMAKE_PREFIX_PATH="$$qt" -DQT_HOST_PATH=/usr

$(WINDOWS_DIR)/build.ninja: | deps
	$(WINDOWS_CONFIGURE) -B $(WINDOWS_DIR) -DBUILD_TESTING=OFF

GOAL_PACKAGES.windows = $(WINDOWS_PACKAGES)
windows: deps $(WINDOWS_DIR)/build.ninja
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target $(PROGRAMS)
	mkdir -p $(WINDOWS_DIST)
	for p in $(PROGRAMS); do \
	  x86_64-w64-mingw32-strip -o $(WINDOWS_DIST)/$$p.exe $(WINDOWS_DIR)/ui/$$p.exe || exit 1; \
	done
	@ls -l $(WINDOWS_DIST)

GOAL_PACKAGES.test-windows = $(WINDOWS_PACKAGES) $(TEST_PACKAGES) $(PACKAGING_PACKAGES)
test-windows: windows
	cmake -S . -B $(WINDOWS_DIR) -DBUILD_TESTING=ON
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	WINEPREFIX=$(WINEPREFIX_DIR) tests/windows/run-under-wine.sh $(WINDOWS_DIR) $(JOBS)

# make windows-package: what a Windows user downloads, beside dist/windows/: the portable zip
# norvane-<version>-windows-x64.zip and the per-user installer norvane-<version>-setup.exe.
WINDOWS_PACKAGE_DIST ?= $(patsubst %/,%,$(dir $(WINDOWS_DIST)))

GOAL_PACKAGES.windows-package = $(WINDOWS_PACKAGES) $(PACKAGING_PACKAGES)
windows-package: windows
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target windows-package
	mkdir -p $(WINDOWS_PACKAGE_DIST)
	cp $(WINDOWS_DIR)/packages/* $(WINDOWS_PACKAGE_DIST)/
	@ls -l $(WINDOWS_DIR)/packages

# make bench: a build of its own with the benchmarks, and the measured builds for Windows
# beside the Windows programs; then every figure and one line per goal. The start-up figures are
# taken on a virtual X display with a window manager (and offscreen, for comparison), the Windows
# ones under Wine on the same display.
BENCH_DIR ?= build-bench
BENCH_WINDOWS := $(abspath $(BENCH_DIR))/windows
BENCH_MEASURED := measured-norvane bare-text-window bare-window

.PHONY: bench

# Built as make run and make install build the program, so that the figures are the users'.
$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DNORVANE_BENCH=ON

# The benchmarks run on the tests' fakes, so their build has the tests configured too.
GOAL_PACKAGES.bench = libbenchmark-dev valgrind xvfb openbox x11-utils $(TEST_PACKAGES) \
  $(WINDOWS_PACKAGES)
bench: deps windows $(BENCH_DIR)/build.ninja
	cmake -S . -B $(WINDOWS_DIR) -DNORVANE_BENCH=ON
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target $(BENCH_MEASURED)
	mkdir -p $(BENCH_WINDOWS)
	for p in $(BENCH_MEASURED); do \
	  x86_64-w64-mingw32-strip -o $(BENCH_WINDOWS)/$$p.exe $(WINDOWS_DIR)/bench/$$p.exe || exit 1; \
	done
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target norvane-bench
	NORVANE_BENCH_WINDOWS=$(BENCH_WINDOWS) NORVANE_BENCH_WINDOWS_DIST=$(abspath $(WINDOWS_DIST)) \
	  WINEPREFIX=$(abspath $(BENCH_DIR))/wine $(BENCH_DIR)/bench/norvane-bench
