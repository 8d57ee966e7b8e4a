/*
 * Asks UI Automation about one window by two separate routes and gathers the results in one
 * AutomationAnswer. The first route calls plain functions looked up in uiautomationcore.dll and
 * reads the window's name and framework. The second makes the COM client object and searches the
 * window's descendants for each name asked. If that object cannot be made, the first route's
 * results stay and the reason goes into clientMissing. AskAutomation puts both routes between
 * COM's start and end on the calling thread, and what they hold has to be released before that
 * end.
 */
#include "UiAutomationClient.h"

#include <oleauto.h>
#include <wrl/client.h>

namespace norvane::testing {
namespace {

using Microsoft::WRL::ComPtr;

constexpr int NamePropertyId = 30005;
constexpr int FrameworkIdPropertyId = 30024;
constexpr int TreeScopeDescendants = 4;

// UI Automation's client interfaces, which mingw-w64's headers lack, as far as they are used here:
// the slots in their order in UIAutomationClient.idl, those before the last one used included.
struct Condition : IUnknown {};
// A call goes by the slot's position, not its name: after IUnknown's three, FindFirst is slot 5
// counted from 0, and moving or dropping a line above it would call another function.
struct Element : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst(int scope, Condition* condition, Element** found) = 0;
};
// Two slots are called here, ElementFromHandle (6, counted from 0) and CreatePropertyCondition
// (23). The others hold the positions between them, so their interface parameters can be plain
// IUnknown pointers.
struct Automation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements(Element*, Element*, BOOL*) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(SAFEARRAY*, SAFEARRAY*, BOOL*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement(Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, Element** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT, Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache(IUnknown*, Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache(HWND, IUnknown*, Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache(POINT, IUnknown*, Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache(IUnknown*, Element**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(Condition*, IUnknown**) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(IUnknown**) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker(IUnknown**) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUnknown**) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition(Condition**) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition(Condition**) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition(Condition**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest(IUnknown**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(Condition**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition(Condition**) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition(int property, VARIANT value,
                                                            Condition** condition) = 0;
};
constexpr CLSID CUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
// Has to name the interface that Automation lays out, as CoCreateInstance's result is cast to it
// unchecked.
constexpr IID IID_Automation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

// UI Automation's client functions, from the system's own library, as Qt's bridge loads it too.
class ClientFunctions {
 public:
  ClientFunctions() : library_(LoadLibraryW(L"uiautomationcore.dll")) {}
  ~ClientFunctions() { FreeLibrary(library_); }
  // A copy would free the same library handle a second time.
  ClientFunctions(const ClientFunctions&) = delete;
  ClientFunctions& operator=(const ClientFunctions&) = delete;

  // A property of the window's element, as text.
  QString WindowProperty(HWND window, int property) const {
    using Node = void*;
    const auto nodeFromHandle = Function<HRESULT(WINAPI*)(HWND, Node*)>("UiaNodeFromHandle");
    const auto getProperty = Function<HRESULT(WINAPI*)(Node, int, VARIANT*)>("UiaGetPropertyValue");
    const auto release = Function<BOOL(WINAPI*)(Node)>("UiaNodeRelease");
    Node node = nullptr;
    // No node exists yet, so there is nothing to release on this way out.
    if (FAILED(nodeFromHandle(window, &node))) return {};
    VARIANT value;
    VariantInit(&value);
    QString text;
    // bstrVal is one member of a union, so the type is checked before it is read. A failed call or
    // a value that is not text gives an empty string.
    if (SUCCEEDED(getProperty(node, property, &value)) && value.vt == VT_BSTR) {
      text = QString::fromWCharArray(value.bstrVal);
    }
    // The QString has its own copy of the text by now, so the BSTR can be freed.
    VariantClear(&value);
    release(node);
    return text;
  }

 private:
  template <class Pointer>
  Pointer Function(const char* name) const {
    return reinterpret_cast<Pointer>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
  }

  HMODULE library_;
};

// Keeps the order of `names` and leaves out those not found: asked for A, B and C in a window
// without B, it returns A and C. A failure with one name does not end the search for the rest.
QStringList FindByName(Automation& automation, HWND window, const QStringList& names) {
  QStringList found;
  ComPtr<Element> root;
  const HRESULT got = automation.ElementFromHandle(window, root.GetAddressOf());
  if (FAILED(got) || !root) return found;
  for (const QString& name : names) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    // QString's UTF-16 can be read as wchar_t because that type has 16 bits on Windows. The
    // VARIANT owns the new string until VariantClear.
    value.bstrVal = SysAllocString(reinterpret_cast<const wchar_t*>(name.utf16()));
    ComPtr<Condition> named;
    ComPtr<Element> element;
    // FindFirst can succeed and still give no element when nothing matches, so the pointer is
    // tested too.
    if (SUCCEEDED(
            automation.CreatePropertyCondition(NamePropertyId, value, named.GetAddressOf())) &&
        SUCCEEDED(root->FindFirst(TreeScopeDescendants, named.Get(), element.GetAddressOf())) &&
        element) {
      found << name;
    }
    VariantClear(&value);
  }
  return found;
}

}  // namespace

AutomationAnswer AskAutomation(HWND window, const QStringList& names) {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  AutomationAnswer answer;
  {
    // The inner scope ends before CoUninitialize, so the client object is released and the library
    // freed while COM is still up on this thread.
    const ClientFunctions functions;
    answer.windowName = functions.WindowProperty(window, NamePropertyId);
    answer.windowFramework = functions.WindowProperty(window, FrameworkIdPropertyId);
    ComPtr<Automation> automation;
    const HRESULT made =
        CoCreateInstance(CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_Automation,
                         reinterpret_cast<void**>(automation.GetAddressOf()));
    if (SUCCEEDED(made)) {
      answer.found = FindByName(*automation.Get(), window, names);
    } else {
      // As 32 unsigned bits padded to eight digits, a failure code reads in its usual form, such
      // as 0x80040154.
      answer.clientMissing = QStringLiteral("CoCreateInstance(CUIAutomation) answered 0x%1")
                                 .arg(static_cast<quint32>(made), 8, 16, QLatin1Char('0'));
    }
  }
  CoUninitialize();
  return answer;
}

}  // namespace norvane::testing
