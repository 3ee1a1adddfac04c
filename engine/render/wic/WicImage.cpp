// ZnImage's files through the Windows Imaging Component (PNG, BMP and JPEG
// with the system's own decoders); ZnRenderTarget::SavePng on it too.
#include <windows.h>
#include <wincodec.h>

#include <cstdio>

#include "engine/core/win32/WideText.h"
#include "engine/core/ZnFiles.h"
#include "engine/render/DeclaredImageSize.h"
#include "engine/render/ZnImage.h"
#include "engine/render/ZnRenderTarget.h"
#include "platform/dialogs/PictureLimits.h"

namespace {

// Releases a COM interface at the end of its scope.
template <class T> struct ComRef {
    T* p = nullptr;
    ~ComRef()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

std::string Reason(const char* path, const char* what, HRESULT hr)
{
    char code[32];
    std::snprintf(code, sizeof code, " (0x%08lx)", static_cast<unsigned long>(hr));
    return std::string(path) + ": " + what + code;
}

// The imaging factory of this thread (COM is started on it as a
// single-threaded apartment unless the thread already chose otherwise).
HRESULT Factory(IWICImagingFactory** factory)
{
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(init) && init != RPC_E_CHANGED_MODE)
        return init;
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory));
}

}  // namespace

bool ZnImage::ReadFile(const char* path, std::vector<std::uint32_t>& argb, int& width, int& height,
                       std::string& why)
{
    ComRef<IWICImagingFactory> factory;
    HRESULT hr = Factory(&factory);
    if (FAILED(hr)) {
        why = Reason(path, "no image reader", hr);
        return false;
    }
    // The file is read once, its header checked, and the decoder given
    // those very bytes: a picture that declares more than a game shows (or
    // that is no PNG, BMP or JPEG) never reaches the system's decoders.
    constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxFileBytes)) {
        why = std::string(path) + (exists(path) ? ": cannot be read (not a file, or larger than 256 MiB)" : ": no such file");
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!CheckDeclaredImageSize(data, bytes.size(), why)) {
        why = std::string(path) + ": " + why;
        return false;
    }
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr))
        hr = stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(bytes.size()));
    if (SUCCEEDED(hr))
        hr = factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (FAILED(hr)) {
        why = Reason(path, "not an image this system reads", hr);
        return false;
    }
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICBitmapSource> converted;
    UINT w = 0, h = 0;
    hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr))
        hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.p, &converted);
    if (SUCCEEDED(hr))
        hr = converted->GetSize(&w, &h);
    // The decoders decode only when the pixels are copied: a picture that
    // declares more than a game shows is refused before that.
    if (SUCCEEDED(hr) && !PictureSizeAllowed(w, h)) {
        why = std::string(path) + ": the picture declares " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels, more than a game shows (at most " + std::to_string(kMaxPictureSide) + " a side and " +
              std::to_string(kMaxPicturePixels) + " in all)";
        return false;
    }
    if (SUCCEEDED(hr)) {
        // BGRA bytes are 0xAARRGGBB words on this little-endian machine.
        argb.resize(static_cast<std::size_t>(w) * h);
        hr = converted->CopyPixels(nullptr, w * 4, static_cast<UINT>(argb.size() * 4),
                                   reinterpret_cast<BYTE*>(argb.data()));
    }
    if (FAILED(hr)) {
        why = Reason(path, "cannot be decoded", hr);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ZnRenderTarget::SavePng(const char* path, std::string* why)
{
    std::vector<std::uint32_t> pixels;
    if (!ReadPixels(pixels)) {
        if (why)
            *why = std::string("the pixels of the ") + RendererName() + " target cannot be read (a recorder has none)";
        return false;
    }
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    const UINT stride = static_cast<UINT>(Width()) * 4;
    HRESULT hr = Factory(&factory);
    if (SUCCEEDED(hr))
        hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr))
        hr = stream->InitializeFromFilename(WideFromUtf8(path).c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr))
        hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    if (SUCCEEDED(hr))
        hr = encoder->Initialize(stream.p, WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr))
        hr = encoder->CreateNewFrame(&frame, &options);
    if (SUCCEEDED(hr))
        hr = frame->Initialize(options.p);
    if (SUCCEEDED(hr))
        hr = frame->SetSize(static_cast<UINT>(Width()), static_cast<UINT>(Height()));
    if (SUCCEEDED(hr))
        hr = frame->SetPixelFormat(&format);
    if (SUCCEEDED(hr) && format != GUID_WICPixelFormat32bppBGRA)
        hr = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (SUCCEEDED(hr))
        hr = frame->WritePixels(static_cast<UINT>(Height()), stride, stride * static_cast<UINT>(Height()),
                                reinterpret_cast<BYTE*>(pixels.data()));
    if (SUCCEEDED(hr))
        hr = frame->Commit();
    if (SUCCEEDED(hr))
        hr = encoder->Commit();
    if (FAILED(hr) && why)
        *why = Reason(path, "cannot write the PNG file", hr);
    return SUCCEEDED(hr);
}
