/*
 * Holds the texts as three lists, grouped by the number of values a text takes, each a macro that
 * applies a macro given by the caller to every row. The base class uses them to declare functions,
 * the Indonesian table to override and to define them, so one row feeds all three places. Each row
 * must end in a backslash, and notes between rows must use the block form, since a line comment
 * would swallow the rest of the list. Characters such as the ellipsis and the arrow stand here
 * directly, so the file has to stay UTF-8.
 */
#pragma once

// Every Indonesian text of the string table, one line per text.
//
// Adding a text is a one-line change in this file:
//   - a fixed text: one line in VARNOQ_FIXED_TEXTS
//         X(key, "Teks yang tampil")
//   - a text built from one value: one line in VARNOQ_VALUE_TEXTS_1
//         X1(key, Int, name, "Teks dengan {name}")
//   - a text built from two values: one line in VARNOQ_VALUE_TEXTS_2
//         X2(key, Int, first, Text, second, "{first} dan {second}")
// The argument kinds are Int (qint64, plain digits with a leading minus when
// negative, no grouping), Text (const QString&, inserted unchanged) and Any
// (const QVariant&, inserted as its text form). {name} in a template marks
// where the argument called name goes; every other character is literal.
// The key becomes the member function AppLocalizations::key(...).

#define VARNOQ_FIXED_TEXTS(X) \
    /* Failures */ \
    X(errorGeneric, "Terjadi kesalahan. Coba lagi.") \
    X(amountTooLarge, "Angka terlalu besar. Paling besar 999.999.999.999.") \
    X(amountUnreadable, "Tidak terbaca") \
    X(stockUnreadableSet, "Stok produk ini tidak terbaca, jadi tidak bisa diatur ke angka tertentu.") \
    X(checkoutAmountTooLarge, "Total keranjang terlalu besar. Paling besar Rp999.999.999.999.") \
    X(errorNetwork, "Tidak bisa terhubung ke server. Periksa koneksi internet.") \
    X(errorTimeout, "Server tidak merespons. Coba lagi sebentar.") \
    X(errorUnauthorized, "Sesi tidak valid. Silakan masuk lagi.") \
    X(errorInvalidCredentials, "Email atau kata sandi salah. Periksa lalu coba lagi.") \
    X(errorInvalidCode, "Kode salah atau sudah kedaluwarsa. Minta kode baru.") \
    X(errorCodeUnconfirmed, "Kode belum dikonfirmasi. Kirim kodenya lewat WhatsApp dulu.") \
    X(errorEmailUnverified, "Email ini belum diverifikasi. Daftar dengan email yang sama untuk meminta kode baru.") \
    X(errorForbidden, "Kamu tidak punya akses untuk tindakan ini.") \
    X(errorNotFound, "Data tidak ditemukan.") \
    X(errorConflict, "Data ini sudah dipakai. Muat ulang lalu coba lagi.") \
    X(errorEmailTaken, "Email ini sudah terdaftar. Masukkan kata sandi, lalu ketuk Masuk.") \
    X(errorPhoneTaken, "Nomor WhatsApp ini sudah dipakai akun lain. Pakai nomor lain, atau masuk ke akun yang memakai nomor ini.") \
    X(errorTillRevoked, "Kasir ini tidak lagi terhubung ke toko. Masuk dengan akun pemilik untuk menyambungkannya lagi.") \
    X(errorAlreadyVerified, "Nomor WhatsApp ini sudah diverifikasi.") \
    X(errorStoreInactive, "Toko sedang dinonaktifkan.") \
    X(errorStoreDeleted, "Toko ini sudah dihapus pemiliknya. Hubungi pemilik toko.") \
    X(errorValidationFailed, "Data belum valid. Periksa isian yang ditandai.") \
    X(errorRateLimited, "Terlalu banyak percobaan. Tunggu sebentar.") \
    X(errorPhotoUnreadable, "Foto gagal dibaca. Coba foto lain.") \
    X(errorServer, "Terjadi gangguan di server. Coba lagi.") \
    X(errorPhotoTooLarge, "Foto terlalu besar. Pilih foto yang lebih kecil.") \
    /* Dates and sales periods */ \
    X(relativeJustNow, "Baru saja") \
    X(salesRangeToday, "Hari ini") \
    X(salesRangeYesterday, "Kemarin") \
    X(salesRangeLast7, "7 hari") \
    X(salesRangeLast30, "30 hari") \
    /* Payment */ \
    X(checkoutExactCash, "Uang pas") \
    /* Till names proposed for a new till, and their older forms */ \
    X(tillNamePhone, "HP Kasir") \
    X(tillNameTablet, "Tablet Kasir") \
    X(tillNameComputer, "Komputer Kasir") \
    X(tillNameShopLegacy, "Kasir Toko") \
    X(tillNameLegacy, "Kasir") \
    /* Store data: refusals of the data-access layer, default receipt footer */ \
    X(dataCartEmpty, "Keranjang masih kosong.") \
    X(dataDiscountOverTotal, "Diskon melebihi total.") \
    X(dataDiscountNegative, "Diskon tidak boleh negatif.") \
    X(dataLineQuantityInvalid, "Jumlah barang minimal 1.") \
    X(dataLinePriceNegative, "Harga barang tidak boleh negatif.") \
    X(dataPaymentShort, "Pembayaran kurang.") \
    X(dataNonCashExact, "Pembayaran non-tunai harus pas.") \
    X(dataSaleNotFound, "Transaksi tidak ditemukan.") \
    X(dataQuantityZero, "Jumlah tidak boleh nol.") \
    X(profileDefaultFooter, "Terima kasih sudah mampir!") \
    /* UI kit */ \
    X(commonClose, "Tutup") \
    X(commonCancel, "Batal") \
    X(syncSynced, "Tersinkron") \
    X(syncWaiting, "Menunggu sinkron") \
    X(pinBackspace, "Hapus") \
    X(stockMinusPill, "Minus") \
    X(productInactive, "Nonaktif") \
    X(stockLabel, "Stok") \
    /* Sale details and receipt lines */ \
    X(saleCashier, "Kasir") \
    X(saleOrderType, "Tipe pesanan") \
    X(orderTakeaway, "Bungkus") \
    X(orderDineIn, "Makan di sini") \
    X(saleTable, "Meja") \
    X(saleSubtotal, "Subtotal") \
    X(saleDiscount, "Diskon") \
    X(saleTotal, "Total") \
    X(paymentCash, "Tunai") \
    X(paymentNonCash, "Non-tunai") \
    X(saleChange, "Kembalian") \
    X(saleOrderNote, "Catatan pesanan") \
    /* Printer failures */ \
    X(printerUnsupported, "Printer tidak didukung di perangkat ini.") \
    X(printerBluetoothDenied, "Izin Bluetooth ditolak. Izinkan akses Bluetooth untuk aplikasi ini.") \
    X(printerBluetoothOff, "Bluetooth mati. Nyalakan Bluetooth lalu coba lagi.") \
    X(printerConnectionFailed, "Tidak bisa membuka printer. Pastikan printer menyala dan terpasang.") \
    X(printerSendFailed, "Printer terhubung tetapi tidak menerima data. Coba cetak ulang.") \
    /* Store manager and backups */ \
    X(storeNoActiveStore, "Toko aktif tidak ditemukan di perangkat ini. Buka ulang aplikasi lalu coba lagi.") \
    X(backupNewer, "Cadangan ini dari versi aplikasi yang lebih baru. Perbarui aplikasi dulu.") \
    X(backupOlder, "Cadangan ini dari versi aplikasi lama dan tidak bisa dipulihkan.") \
    X(backupInvalid, "File ini bukan cadangan Varnoq atau sudah rusak.") \
    X(backupTooLarge, "File cadangan terlalu besar untuk dibuka.") \
    /* App shell */ \
    X(shellAppTitle, "Varnoq") \
    X(shellTabCheckout, "Kasir") \
    X(shellTabCatalog, "Produk") \
    X(shellTabMenu, "Menu") \
    X(shellTabHistory, "Riwayat") \
    X(shellTabSummary, "Ringkasan") \
    X(shellTabSettings, "Pengaturan") \
    X(shellSessionTooltip, "Sesi kasir") \
    X(shellStoreBusy, "Data toko sedang diganti. Tunggu sebentar lalu coba lagi.") \
    X(syncPreparingLabel, "Menyiapkan data…") \
    X(syncPreparingBody, "Katalog, stok dan transaksi hari ini sedang diambil dari server.") \
    X(syncHealthyBody, "Semua perubahan sudah terkirim.") \
    X(syncSyncingLabel, "Menyinkronkan…") \
    X(syncSyncingBody, "Perubahan sedang dikirim ke server.") \
    X(syncRetryingLabel, "Mencoba lagi…") \
    X(syncRetryingBody, "Koneksi terganggu. Sinkronisasi akan dicoba lagi otomatis.") \
    X(syncFailedLabel, "Sinkronisasi gagal") \
    X(syncNever, "Belum pernah") \
    X(syncDetailTitle, "Detail sinkronisasi") \
    X(syncQueueTitle, "Antrean sinkronisasi") \
    X(syncNoteRetrying, "Mencoba lagi otomatis.") \
    X(syncNoteAuto, "Perubahan terkirim otomatis saat online.") \
    X(syncRetry, "Coba lagi") \
    X(syncNow, "Sinkronkan sekarang") \
    X(syncOpenSettings, "Buka pengaturan") \
    X(syncQueueProfile, "Toko") \
    X(syncQueueCategories, "Kategori") \
    X(syncQueueOwnerLock, "Kunci pemilik") \
    X(syncQueueProducts, "Produk") \
    X(syncQueuePriceChanges, "Riwayat harga") \
    X(syncQueueStaff, "Karyawan") \
    X(syncQueueSales, "Riwayat") \
    X(syncQueueVoids, "Dibatalkan") \
    X(syncQueueIncoming, "Barang datang") \
    X(syncQueueOpname, "Stok opname") \
    X(syncQueueMovements, "Stok") \
    X(demoBannerTitle, "Mode demo") \
    X(demoBannerBody, "Data contoh untuk dijelajahi. Toko asli kamu tidak tersentuh.") \
    X(demoBannerExit, "Keluar") \
    X(demoExitTitle, "Keluar dari mode demo?") \
    X(demoExitBody, "Semua produk, transaksi, dan stok demo akan dihapus. Data toko asli kamu tetap aman.") \
    X(demoExitConfirm, "Keluar dan hapus") \
    X(bootFailureTitle, "Data toko tidak bisa dibuka") \
    X(bootFailureBody, "File data toko di perangkat ini rusak atau tidak terbaca. Belum ada yang dihapus: data masih ada di file itu.") \
    X(bootFailureExport, "Simpan file datanya") \
    X(bootFailureStartOver, "Mulai dengan kasir kosong") \
    X(bootFailureExported, "File data tersimpan. Kirimkan ke kami kalau perlu dipulihkan.") \
    X(bootFailureExportFailed, "File data tidak bisa dibaca lagi. Coba mulai ulang perangkat ini.") \
    X(bootFailureStartOverFailed, "File lama tidak bisa dipindahkan. Tutup aplikasi lalu buka lagi.") \
    X(bootFailureNewerTitle, "Data toko dari versi aplikasi yang lebih baru") \
    X(bootFailureNewerBody, "File data toko di perangkat ini dibuat oleh versi aplikasi yang lebih baru. Perbarui aplikasi ini untuk membukanya. Belum ada yang dihapus: data masih ada di file itu.") \
    X(bootFailureNewerStartOverTitle, "Mulai dengan kasir kosong?") \
    X(bootFailureNewerStartOverBody, "Kasir kosong tidak memuat data toko dari file ini. File itu tetap disimpan dan bisa dibuka setelah aplikasi diperbarui.") \
    X(bootFailureNewerStartOverField, "Ketik KOSONG untuk melanjutkan") \
    X(bootFailureNewerStartOverWord, "KOSONG") \
    X(bootFailureNewerStartOverConfirm, "Mulai kosong") \
    X(onboardingWelcome, "Selamat datang") \
    X(onboardingTagline, "Kasir tenang, stok rapi, laporan jelas.") \
    X(onboardingTryDemo, "Coba mode demo") \
    X(onboardingDemoNotEmpty, "Mode demo hanya tersedia saat toko masih kosong.") \
    /* Sync engine */ \
    X(syncRejectedEntries, "Terlalu banyak data dari server yang tidak bisa disimpan. Sinkron dihentikan; hubungi dukungan.") \
    /* Checkout: payment, discount, success, custom item, oversell, printer chooser */ \
    X(checkoutTendered, "Uang diterima") \
    X(checkoutShort, "Kurang") \
    X(checkoutClear, "Kosongkan") \
    X(checkoutQrisHint, "Minta pelanggan scan QRIS ini. Pastikan nominalnya sesuai sebelum menekan Bayar.") \
    X(checkoutNonCashTitle, "Pastikan pembayaran sudah diterima") \
    X(checkoutNonCashBody, "Tunggu konfirmasi dari mesin EDC atau aplikasi bank, baru tekan Bayar.") \
    X(discountSubtitle, "Diskon untuk seluruh transaksi, bukan per item.") \
    X(discountTotalAfter, "Total setelah diskon") \
    X(discountTooBig, "Diskon melebihi total belanja.") \
    X(discountApply, "Terapkan diskon") \
    X(checkoutSaleSaved, "Transaksi tersimpan") \
    X(successPaidA11y, "Pembayaran berhasil") \
    X(successQueue, "Nomor antrian") \
    X(successPaid, "Dibayar") \
    X(successMethod, "Metode") \
    X(successPrint, "Cetak struk") \
    X(successSetPrinter, "Atur printer") \
    X(successPrinting, "Mencetak…") \
    X(successSavedPending, "Tersimpan di perangkat ini · menunggu sinkronisasi") \
    X(successSaved, "Tersimpan di perangkat ini") \
    X(successDone, "Selesai") \
    X(customItemTitle, "Item bebas") \
    X(customItemSubtitle, "Tidak masuk stok dan tidak tersimpan di daftar produk.") \
    X(customItemName, "Nama produk") \
    X(customItemPrice, "Harga jual") \
    X(customItemAdd, "Tambah produk") \
    X(customItemDefaultName, "Item lain-lain") \
    X(oversellTitle, "Stok tidak cukup") \
    X(oversellConfirm, "Tetap tambahkan") \
    X(printerSheetTitle, "Printer") \
    X(printerSheetSubtitle, "Struk thermal 58 / 80 mm") \
    X(printerSheetEmptyTitle, "Belum ada printer terpasang") \
    X(printerSheetEmptyBody, "Pasang printer di pengaturan perangkat, lalu muat ulang.") \
    X(printerSheetHint, "Printer harus sudah terpasang di pengaturan perangkat.") \
    X(printerSheetReload, "Muat ulang") \
    X(printerSheetForget, "Lupakan") \
    /* Sign-in forms, till session, access gates, owner PIN */ \
    X(authEmailInvalid, "Email tidak valid.") \
    X(authPasswordEmpty, "Isi kata sandi.") \
    X(authPasswordShort, "Kata sandi minimal 8 karakter.") \
    X(authPhoneInvalid, "Nomor WhatsApp tidak valid.") \
    X(authCodeInvalid, "Kode terdiri dari 6 angka.") \
    X(authVerifyEmail, "Verifikasi email") \
    X(authRegister, "Daftar") \
    X(authLogin, "Masuk") \
    X(authBusy, "Memproses…") \
    X(authEmailLabel, "Email") \
    X(authEmailHint, "nama@tokomu.id") \
    X(authPasswordLabel, "Kata sandi") \
    X(authPasswordHint, "Minimal 8 karakter") \
    X(authShowPassword, "Tampilkan kata sandi") \
    X(authHidePassword, "Sembunyikan kata sandi") \
    X(authForgotPassword, "Lupa kata sandi?") \
    X(authPhoneLabel, "Nomor WhatsApp") \
    X(authPhoneNote, "Nomor ini bisa diverifikasi nanti lewat WhatsApp.") \
    X(authPhoneHint, "0812 3456 7890") \
    X(authCodeLabel, "Kode 6 angka") \
    X(authResend, "Kirim ulang") \
    X(authChangeEmail, "Ganti email") \
    X(ownerAuthTitle, "Masuk ke akun") \
    X(ownerAuthIntro, "Masuk dengan email dan kata sandi akun tokomu.") \
    X(resetTitle, "Atur ulang kata sandi") \
    X(resetIntro, "Masukkan email akun. Kami kirim kode untuk membuat kata sandi baru.") \
    X(resetSendCode, "Kirim kode") \
    X(resetCodeLabel, "Kode reset") \
    X(resetNewPasswordIntro, "Buat kata sandi baru, lalu masuk dengan kata sandi itu.") \
    X(resetNewPasswordLabel, "Kata sandi baru") \
    X(resetSave, "Simpan kata sandi") \
    X(resetNext, "Lanjut") \
    X(sessionWelcome, "Selamat datang") \
    X(sessionTitle, "Sesi kasir") \
    X(sessionChange, "Ganti kasir") \
    X(sessionPick, "Pilih kasir") \
    X(sessionOwnerRole, "Pemilik") \
    X(sessionStaffRole, "Kasir") \
    X(sessionSetUpOwner, "Atur PIN pemilik") \
    X(sessionNoPin, "Belum ada PIN") \
    X(sessionBack, "Kembali") \
    X(sessionWrongOwnerPin, "PIN pemilik salah.") \
    X(sessionWrongStaffPin, "PIN kasir salah.") \
    X(sessionRunning, "Sesi berjalan") \
    X(sessionEnd, "Akhiri sesi") \
    X(sessionResume, "Lanjutkan sesi") \
    X(sessionNobody, "Belum ada yang memakai kasir") \
    X(sessionNobodyHint, "Pilih nama untuk mulai berjualan.") \
    X(appTitle, "Varnoq") \
    X(gateNoOwnerPin, "PIN pemilik belum diatur. Atur dulu di Pengaturan.") \
    X(ownerLockTitle, "Izin pemilik") \
    X(ownerLockMissing, "PIN pemilik belum diatur.") \
    X(ownerLockIntro, "PIN pemilik hanya berlaku untuk tindakan ini.") \
    X(ownerPinLabel, "PIN pemilik") \
    X(ownerPinHint, "4 angka, dipakai untuk menyetujui aksi sensitif.") \
    X(ownerLockForgot, "Lupa PIN?") \
    X(ownerPinChangeTitle, "Ganti PIN pemilik") \
    X(ownerPinChangeIntro, "Masukkan PIN lama, lalu PIN baru dua kali. PIN lama langsung tidak berlaku.") \
    X(ownerPinSetupIntro, "Buat PIN pemilik agar aksi sensitif tetap terkunci.") \
    X(ownerNameLabel, "Nama pemilik") \
    X(ownerPinRepeatLabel, "Ulangi PIN pemilik") \
    X(ownerPinRepeatHint, "Masukkan lagi 4 angka yang sama.") \
    X(ownerPinMismatch, "PIN tidak cocok. Coba lagi.") \
    X(ownerPinLater, "Atur nanti") \
    X(ownerPinNotOwner, "Akun ini bukan pemilik toko ini.") \
    /* Cloud replies and the device's token storage */ \
    X(errorUnreadableReply, "Server mengirim respons yang tidak dikenal.") \
    X(errorTokenStoreUnavailable, "Penyimpanan aman di perangkat ini tidak bisa dipakai. Token tidak disimpan.") \
    /* Catalogue import screens */ \
    X(importEntry, "Impor produk") \
    X(importIntroTitle, "Impor dari aplikasi lain") \
    X(importIntroBody, "Pilih file CSV berisi daftar produk. Kolomnya dicocokkan setelah file dipilih, jadi urutannya bebas.") \
    X(importIntroNote, "Nama dan harga wajib. Barcode, kategori, stok dan harga beli opsional.") \
    X(importIntroCopy, "Salin template") \
    X(importIntroCopied, "Template tersalin") \
    X(importIntroPick, "Pilih file CSV") \
    X(importIntroLater, "Nanti") \
    X(importPickerAccept, "Pilih") \
    X(importPickerGroup, "CSV") \
    X(importFileUnreadable, "File tidak bisa dibaca. Coba file CSV lain.") \
    X(importFileTooLarge, "File terlalu besar. Maksimal 10 MB.") \
    X(importFileEmpty, "File ini tidak berisi produk.") \
    X(importReviewTitle, "Periksa produk") \
    X(importBack, "Kembali") \
    X(importClose, "Tutup") \
    X(importCancel, "Batal") \
    X(importReviewPaneTitle, "Ringkasan impor") \
    X(importNoRows, "Tidak ada baris yang cocok") \
    X(importSearchHint, "Cari nama atau barcode") \
    X(importClear, "Kosongkan") \
    X(importFilterAll, "Semua") \
    X(importFilterReady, "Siap") \
    X(importFilterProblem, "Masalah") \
    X(importFilterExisting, "Ada") \
    X(importSelectAll, "Pilih semua") \
    X(importSummaryReady, "siap diimpor") \
    X(importOptions, "Opsi") \
    X(importStatExisting, "sudah ada") \
    X(importStatInvalid, "bermasalah") \
    X(importStatSkipped, "dilewati") \
    X(importNextProblem, "Masalah berikutnya") \
    X(importUpdateExisting, "Perbarui produk yang sudah ada") \
    X(importUpdateExistingHint, "Nama, harga dan kategori yang cocok ditimpa. Tanpa ini, produk yang sudah ada dilewati.") \
    X(importIncludeStock, "Stok di file jadi saldo awal") \
    X(importIncludeStockHint, "Hanya untuk produk baru. Stok produk lama tidak diubah.") \
    X(importCommitting, "Mengimpor…") \
    X(importIssueMissingName, "Nama kosong") \
    X(importIssueBadPrice, "Harga tidak valid") \
    X(importIssueBadStock, "Stok tidak valid") \
    X(importIssueDuplicateBarcode, "Barcode ganda") \
    X(importIssueDuplicateName, "Nama ganda") \
    X(importIssueMissingCategory, "Kategori kosong") \
    X(importIssueWillUpdate, "Akan diperbarui") \
    X(importIssueExists, "Sudah ada") \
    X(importDiscardTitle, "Buang perubahan?") \
    X(importDiscardBody, "Perubahan pada baris ini tidak disimpan.") \
    X(importDiscardConfirm, "Buang") \
    X(importMappingTitle, "Cocokkan kolom") \
    X(importMappingIntro, "Pilih kolom file untuk tiap data produk. Nama dan harga wajib diisi.") \
    X(importMappingHeader, "Baris pertama adalah judul kolom") \
    X(importMappingUnused, "Tidak dipakai") \
    X(importMappingSample, "Contoh data") \
    X(importMappingApply, "Terapkan") \
    X(importMappingRequired, "Nama dan harga wajib dipetakan.") \
    X(importMappingEdit, "Ubah pemetaan") \
    X(importFieldName, "Nama produk") \
    X(importFieldPrice, "Harga jual") \
    X(importFieldCost, "Harga beli") \
    X(importFieldBarcode, "Barcode") \
    X(importFieldCategory, "Kategori") \
    X(importFieldStock, "Stok") \
    X(importOptionsTitle, "Opsi impor") \
    X(importOptionsSave, "Simpan") \
    X(importRowCategoryHint, "Kategori baru") \
    X(importRowStoreCategories, "Kategori di toko") \
    X(importRowStockHint, "Stok awal") \
    X(importRowSkip, "Lewati baris") \
    X(importRowSave, "Simpan baris") \
    X(importRowRequired, "Nama dan harga wajib diisi.") \
    X(importReportTitle, "Impor selesai") \
    X(importReportDone, "Selesai") \
    X(importReportAnother, "Impor file lain") \
    X(importReportUndo, "Batalkan") \
    X(importUndoTitle, "Batalkan impor?") \
    X(importUndoBody, "Produk baru dari file ini dihapus. Produk yang sudah dipakai transaksi atau sudah tersinkron tetap ada.") \
    /* Category pages and the barcode scanner route */ \
    X(categoryBarAll, "Semua") \
    X(categoryBarOther, "Lainnya") \
    X(categoryBarScrollLeft, "Gulir kategori ke kiri") \
    X(categoryBarScrollRight, "Gulir kategori ke kanan") \
    X(scannerTitle, "Scan barcode") \
    X(scannerCountTitle, "Scan untuk hitung") \
    X(scannerNoCamera, "Kamera tidak tersedia") \
    X(scannerNoCameraHint, "Masukkan kode manual atau pakai barcode scanner USB.") \
    X(scannerCodeLabel, "Kode barcode") \
    X(scannerUseCode, "Gunakan kode") \
    X(scannerAddProduct, "Tambah produk") \
    X(scannerWorking, "Memproses…") \
    X(scannerDone, "Selesai") \
    X(scannerAlreadyChosen, "Sudah dipilih") \
    X(scannerReadyToCount, "Siap dihitung") \
    X(scannerCountEmpty, "Scan barang untuk dipilih, lalu isi jumlah fisiknya.") \
    X(scannerCartEmpty, "Scan barang, lalu atur jumlahnya di sini.") \
    X(scannerUnselect, "Batalkan pilihan") \
    X(scannerRemoveOne, "Kurangi satu") \
    X(scannerAddOne, "Tambah satu") \
    /* Checkout screen */ \
    X(checkoutTitle, "Kasir") \
    X(checkoutSearchHint, "Cari produk atau scan barcode") \
    X(checkoutSearchHintShort, "Cari produk") \
    X(checkoutCustomItem, "Item bebas") \
    X(checkoutCardView, "Tampilan kartu") \
    X(checkoutListView, "Tampilan daftar") \
    X(checkoutCart, "Keranjang") \
    X(checkoutCartEmpty, "Keranjang masih kosong") \
    X(checkoutCartEmptyHint, "Pilih produk untuk mulai transaksi.") \
    X(checkoutLineRemove, "Hapus") \
    X(checkoutHoldAction, "Tahan transaksi") \
    X(checkoutHoldShort, "Tahan") \
    X(checkoutDineIn, "Makan di sini") \
    X(checkoutTakeaway, "Bungkus") \
    X(checkoutNoteTitle, "Catatan pesanan") \
    X(checkoutNoteAdd, "Tambah catatan") \
    X(checkoutNoteHint, "Contoh: tanpa sambal, dibungkus terpisah") \
    X(checkoutNoteSave, "Simpan") \
    X(checkoutHeldTitle, "Transaksi ditahan") \
    X(checkoutHeldEmpty, "Tidak ada transaksi ditahan") \
    X(checkoutHeldEmptyHint, "Tahan transaksi yang belum dibayar untuk melayani pelanggan lain.") \
    X(checkoutHeldDeleteTitle, "Hapus transaksi ditahan?") \
    X(checkoutHeldDeleteBody, "Keranjang yang ditahan akan hilang dan tidak bisa dipulihkan.") \
    X(checkoutOwnerName, "Pemilik") \
    X(checkoutNoProducts, "Belum ada produk") \
    X(checkoutNoProductsHint, "Isi katalog dulu agar produk bisa dijual di kasir.") \
    X(checkoutOpenCatalogue, "Buka Produk") \
    X(checkoutNoActive, "Tidak ada produk aktif") \
    X(checkoutNoActiveHint, "Semua produk sedang nonaktif. Aktifkan lagi di menu Produk untuk menjualnya.") \
    X(checkoutNoMenu, "Belum ada menu") \
    X(checkoutNoMenuHint, "Tambahkan menu pertama, atau impor daftar sekaligus dari file.") \
    X(checkoutMenuNoMatch, "Menu tidak ditemukan") \
    X(checkoutMenuNoMatchHint, "Coba kata kunci lain atau pilih kategori lain.") \
    X(checkoutSoldOut, "Habis") \
    X(checkoutCashierFace, "Sesi kasir: ") \
    /* Onboarding and store setup */ \
    X(onboardingShopNameTooShort, "Nama toko minimal 2 karakter.") \
    X(onboardingCreateAccount, "Buat akun baru") \
    X(onboardingSignIn, "Masuk") \
    X(onboardingBack, "Kembali") \
    X(onboardingWelcomeTitle, "Masuk atau daftar") \
    X(onboardingWelcomeBody, "Pakai Varnoq dengan akun kamu. Akun ini yang memulihkan akses saat kamu ganti perangkat.") \
    X(onboardingWelcomeSafe, "Data tokomu aman di perangkat ini.") \
    X(onboardingTabRegister, "Daftar") \
    X(onboardingTabLogin, "Masuk") \
    X(onboardingRegisterTitle, "Buat akun") \
    X(onboardingRegisterBody, "Daftar dengan email dan kata sandi. Kami mengirim kode ke email untuk memastikan alamatnya milikmu. Nomor WhatsApp bisa diverifikasi nanti di Pengaturan.") \
    X(onboardingLoginTitle, "Masuk ke akun") \
    X(onboardingLoginBody, "Masuk dengan email dan kata sandi akunmu. Setelah masuk, pilih toko yang dibuka di perangkat ini.") \
    X(onboardingAccountHint, "Kata sandi minimal 8 karakter. Kode email berlaku 10 menit.") \
    X(onboardingShopTitle, "Buat toko") \
    X(onboardingShopBody, "Nama toko muncul di struk dan laporan. Jenis usaha menentukan tampilan kasir dan tidak bisa diubah setelah toko dibuat.") \
    X(onboardingShopNameLabel, "Nama toko") \
    X(onboardingModeQuestion, "Toko ini menjual apa?") \
    X(onboardingModeHint, "Pilih sekali di awal. Tampilan kasir mengikuti jenis usaha dan tidak bisa diubah setelah toko dibuat.") \
    X(onboardingModeRetail, "Toko / Retail") \
    X(onboardingModeRetailBody, "Produk, barcode, dan stok barang.") \
    X(onboardingModeFnb, "Makanan & Minuman") \
    X(onboardingModeFnbBody, "Menu, kategori, dan nomor antrian.") \
    X(onboardingStart, "Mulai jualan") \
    X(onboardingWorking, "Memproses…") \
    X(onboardingStoresTitle, "Toko kamu") \
    X(onboardingStoresBody, "Akun ini sudah punya toko. Pilih toko yang dipakai perangkat ini.") \
    X(onboardingStaffOnlyBody, "Akun ini hanya terdaftar sebagai staf. Hubungi pemilik toko untuk membukanya di perangkat ini.") \
    X(onboardingOpenStore, "Buka toko ini") \
    X(onboardingDefaultTillName, "Kasir Toko") \
    X(onboardingRetryStores, "Coba lagi") \
    X(prepareDataTitle, "Menyiapkan data toko") \
    X(prepareDataBody, "Katalog dan stok dari perangkat lain sedang dimuat. Jangan tutup aplikasi dulu.") \
    X(prepareDataRetry, "Coba lagi") \
    X(reconnectTitle, "Kasir ini terputus") \
    X(reconnectBody, "Pemilik mencabut kasir ini, atau tokonya sudah dihapus. Masuk dengan akun pemilik untuk menyambungkan kasir ini lagi.") \
    X(reconnectSafeTitle, "Penjualan tetap aman") \
    X(reconnectSafeBody, "Transaksi yang sudah tercatat tidak hilang dari perangkat ini. Setelah tersambung, semuanya kembali sinkron ke toko.") \
    X(reconnectFailedTitle, "Gagal menyambungkan") \
    X(reconnectAction, "Masuk & sambungkan lagi") \
    X(reconnectBusy, "Menyambungkan…") \
    X(reconnectHint, "Masuk dengan email dan kata sandi akun pemilik toko.") \
    X(reconnectSwitch, "Pakai akun atau toko lain") \
    X(reconnectSwitchTitle, "Pakai akun atau toko lain?") \
    X(reconnectSwitchBody, "Data toko ini di perangkat akan dihapus. Kalau masih ada penjualan yang belum tersinkron, sambungkan dulu dengan akun pemilik toko.") \
    X(reconnectSwitchField, "Ketik HAPUS untuk melanjutkan") \
    X(reconnectSwitchWord, "HAPUS") \
    X(reconnectSwitchConfirm, "Hapus & mulai baru") \
    /* Settings: backup, sync and about panels */ \
    X(backupPanelTitle, "Cadangan lokal") \
    X(backupCreateTitle, "Buat cadangan") \
    X(backupCreateSubtitle, "Produk, stok, transaksi, dan foto ikut tersimpan dalam satu file.") \
    X(backupRestoreTitle, "Pulihkan dari cadangan") \
    X(backupRestoreSubtitle, "Ganti data toko di perangkat ini dengan file cadangan.") \
    X(backupCreateFailed, "Cadangan gagal dibuat. Coba lagi.") \
    X(backupShareFailed, "Cadangan dibuat, tapi tidak bisa dibagikan. Coba lagi.") \
    X(backupOtherVersion, "Cadangan ini dibuat oleh versi Varnoq lain. Perbarui aplikasi lalu coba lagi.") \
    X(backupUnreadable, "File cadangan tidak bisa dibaca.") \
    X(backupRestoreFailed, "Cadangan gagal dipulihkan. Data toko tidak berubah.") \
    X(backupRestoreQuestion, "Pulihkan cadangan?") \
    X(backupRestoreQuestionBody, "Semua produk, stok, transaksi, dan foto di perangkat ini diganti dengan isi file cadangan. Keranjang yang belum dibayar ikut terhapus. Tindakan ini tidak bisa dibatalkan.") \
    X(backupRestoreConfirm, "Pulihkan") \
    X(syncPanelTitle, "Sinkronisasi") \
    X(aboutPanelTitle, "Tentang") \
    X(aboutVersionTitle, "Versi aplikasi") \
    X(aboutVersionDevelopment, "Versi pengembangan") \
    X(aboutCheckUpdates, "Periksa pembaruan") \
    X(aboutInstallRestart, "Pasang dan mulai ulang") \
    X(updateIdle, "Periksa versi terbaru.") \
    X(updateChecking, "Memeriksa pembaruan…") \
    X(updateReadyUnnamed, "Versi baru siap dimuat.") \
    X(updateInstalling, "Memasang pembaruan…") \
    X(updateUpToDate, "Sudah versi terbaru.") \
    X(updateFailed, "Pembaruan gagal. Coba lagi.") \
    X(aboutUpdatesUnsupported, "Pembaruan otomatis tidak tersedia di versi aplikasi ini.") \
    X(updateInstallTitle, "Pasang pembaruan?") \
    X(updateInstallConfirm, "Pasang") \
    X(backupPickTitle, "Pilih file cadangan") \
    X(backupPickAccept, "Pilih") \
    X(backupSaveTitle, "Simpan file") \
    X(backupSaveAccept, "Simpan") \
    X(backupSaved, "Cadangan tersimpan.") \
    X(backupNotSaved, "Cadangan tidak disimpan.") \
    X(bootFailureExportNotSaved, "File data tidak disimpan.") \
    X(tillsTitle, "Kasir toko") \
    X(tillsIntro, "Kasir yang tersambung ke toko ini. Setiap kasir punya kuncinya sendiri.") \
    X(tillsSignInText, "Masuk dengan akun pemilik untuk melihat dan mengelola kasir toko ini.") \
    X(tillsSignIn, "Masuk sebagai pemilik") \
    X(tillsReload, "Muat ulang") \
    X(tillsEmpty, "Belum ada kasir.") \
    X(tillsAddHint, "Untuk menambah kasir, buka Varnoq di HP lain, masuk dengan akun pemilik, lalu pilih toko ini.") \
    X(tillsThisTill, "Kasir ini") \
    X(tillsRevoked, "Dicabut") \
    X(tillsNeverSynced, "Belum pernah tersinkron") \
    X(tillsJustActive, "Baru saja aktif") \
    X(tillsManage, "Kelola kasir") \
    X(tillsRename, "Ubah nama kasir") \
    X(tillsRevoke, "Cabut kasir") \
    X(tillsRenameHint, "Nama yang dikenali pemilik, mis. \"Kasir Depan\".") \
    X(tillsRevokeBody, "Kasir ini langsung berhenti sinkron. Data di perangkatnya tetap ada, dan pemilik bisa menyambungkannya lagi dengan masuk.") \
    X(tillsSave, "Simpan") \
    X(phoneTitle, "Verifikasi nomor WhatsApp") \
    X(phoneScanIntro, "Pindai kode QR ini di ponselmu. Pesannya sudah terisi, tinggal ketuk kirim.") \
    X(phoneQrCaption, "Tidak bisa memindai? Kirim pesan ini dari WhatsApp ke nomor Varnoq di bawah.") \
    X(phoneWaiting, "Menunggu pesan WhatsApp…") \
    X(phoneCodeExpired, "Kode sudah kedaluwarsa. Kirim ulang kode.") \
    X(phoneDemoIntro, "Mode pengembangan: langkah WhatsApp dilewati. Ketuk tombol untuk menandai nomor ini terverifikasi di server lokal.") \
    X(phoneDemoConfirm, "Tandai terverifikasi") \
    X(phoneRetry, "Coba lagi") \
    /* Goods receiving and stock counting */ \
    X(stockIncomingTitle, "Barang datang") \
    X(stockIncomingIntro, "Cari, scan, atau tambah produk. Stok bertambah setelah disimpan.") \
    X(stockBack, "Kembali") \
    X(stockTabReceive, "Terima") \
    X(stockTabHistory, "Riwayat") \
    X(stockTabCount, "Hitung") \
    X(stockSearchHint, "Cari nama atau barcode") \
    X(stockScan, "Scan") \
    X(stockNewProduct, "Produk baru") \
    X(stockClearSearch, "Kosongkan") \
    X(stockNoProductsTitle, "Belum ada produk") \
    X(stockNoProductsMessage, "Tambahkan produk pertama, atau impor daftar sekaligus dari file.") \
    X(stockNoMatchHint, "Coba kata kunci lain atau ubah filter.") \
    X(stockDiscard, "Buang") \
    X(stockRemove, "Hapus") \
    X(stockProcessing, "Memproses…") \
    X(stockViewHistory, "Lihat riwayat") \
    X(stockUntracked, "Produk ini tidak dihitung stoknya.") \
    X(stockNoteLabel, "Catatan") \
    X(stockOptional, "Opsional") \
    X(stockDone, "Selesai") \
    X(stockSave, "Simpan") \
    X(incomingDiscardTitle, "Buang barang datang?") \
    X(incomingDiscardBody, "Daftar yang belum disimpan akan hilang.") \
    X(incomingDraftEmptyTitle, "Belum ada barang") \
    X(incomingDraftEmptyMessage, "Cari nama produk, scan barcode, atau tambah produk baru.") \
    X(incomingQuantityLabel, "Jumlah") \
    X(incomingPriceNew, "baru") \
    X(incomingPriceEdit, "Atur harga") \
    X(incomingPriceReset, "Batalkan perubahan harga") \
    X(incomingReceived, "Barang diterima") \
    X(incomingSave, "Simpan barang datang") \
    X(incomingPriceSellLabel, "Harga jual") \
    X(incomingPriceSellHint, "Harga jual per item") \
    X(incomingPriceCostLabel, "Harga modal") \
    X(incomingPriceCostOptional, "Opsional. Kosongkan bila modal tidak dilacak.") \
    X(incomingPriceCostZero, "Modal 0 berarti laba 100%.") \
    X(incomingPriceCostHint, "Harga beli per item") \
    X(incomingPriceNote, "Harga baru dipakai saat barang datang disimpan.") \
    X(incomingPriceInvalid, "Isi harga jual lebih dari 0.") \
    X(incomingCostInvalid, "Harga modal tidak valid.") \
    X(incomingSupplier, "Supplier") \
    X(incomingMetaEmpty, "Supplier, catatan (opsional)") \
    X(incomingMetaTitle, "Supplier & catatan") \
    X(incomingHistoryEmptyTitle, "Belum ada barang datang") \
    X(incomingHistoryEmptyMessage, "Barang yang disimpan akan muncul di sini.") \
    X(incomingPickTitle, "Pilih barang datang") \
    X(incomingPickMessage, "Rincian barang yang diterima muncul di sini.") \
    X(incomingDetailTitle, "Rincian barang datang") \
    X(incomingTotalLabel, "Jumlah") \
    X(opnameTitle, "Stok opname") \
    X(opnameIntro, "Hitung fisik barang di rak. Ketuk produk, isi jumlah fisik, lalu simpan. Selisihnya dicatat sebagai koreksi.") \
    X(opnameCountedLabel, "Fisik") \
    X(opnameDiscardTitle, "Buang hasil hitung?") \
    X(opnameDiscardBody, "Hitungan yang belum disimpan akan hilang.") \
    X(opnameDraftEmptyTitle, "Belum ada produk dihitung") \
    X(opnameDraftEmptyMessage, "Cari produk, scan barcode, atau tambah produk baru.") \
    X(opnameResult, "Hasil hitung") \
    X(opnameSave, "Simpan opname") \
    X(opnameNoteEmpty, "Catatan (opsional)") \
    X(opnameHistoryEmptyTitle, "Belum ada stok opname") \
    X(opnameHistoryEmptyMessage, "Hitungan yang disimpan akan muncul di sini.") \
    X(opnamePickTitle, "Pilih stok opname") \
    X(opnamePickMessage, "Rincian produk yang dihitung muncul di sini.") \
    X(opnameDetailTitle, "Rincian stok opname") \
    X(opnameChangedLabel, "Berubah") \
    /* Catalogue: lists, categories, product save, detail, wizard, stock adjustment, history, edit form */ \
    X(catalogueStockOut, "Habis") \
    X(catalogueStockLow, "Menipis") \
    X(catalogueStockOk, "Tersedia") \
    X(catalogueFilterAll, "Semua") \
    X(catalogueFilterLow, "Stok menipis") \
    X(catalogueFilterOut, "Stok habis") \
    X(catalogueFilterInactive, "Nonaktif") \
    X(catalogueSortName, "Nama A–Z") \
    X(catalogueSortStock, "Stok terendah") \
    X(catalogueSortPrice, "Harga tertinggi") \
    X(catalogueNameRequired, "Nama produk wajib diisi.") \
    X(cataloguePriceRequired, "Isi harga jual lebih dari 0.") \
    X(catalogueStockNegative, "Stok awal tidak boleh negatif.") \
    X(cataloguePhotoUnreadable, "Foto tidak bisa dibuka. Coba lagi.") \
    X(catalogueBarcodeTaken, "Barcode ini sudah dipakai produk lain.") \
    X(catalogueOwnerFallback, "Pemilik") \
    X(catalogueProductsTitle, "Produk") \
    X(catalogueMenuTitle, "Menu") \
    X(catalogueSearchHint, "Cari nama atau barcode") \
    X(catalogueScanBarcode, "Scan barcode") \
    X(catalogueClearSearch, "Kosongkan") \
    X(catalogueFilter, "Filter") \
    X(catalogueSort, "Urutkan") \
    X(catalogueActions, "Aksi katalog") \
    X(catalogueImport, "Impor produk") \
    X(catalogueIncoming, "Barang datang") \
    X(catalogueOpname, "Stok opname") \
    X(catalogueManageCategories, "Kelola kategori") \
    X(catalogueAddProduct, "Tambah produk") \
    X(catalogueAddMenu, "Tambah menu") \
    X(catalogueEmptyProductsTitle, "Belum ada produk") \
    X(catalogueEmptyProductsBody, "Tambahkan produk pertama, atau impor daftar sekaligus dari file.") \
    X(catalogueEmptyMenuTitle, "Belum ada menu") \
    X(catalogueEmptyMenuBody, "Tambahkan menu pertama, atau impor daftar sekaligus dari file.") \
    X(catalogueNoProductMatch, "Produk tidak ditemukan") \
    X(catalogueNoProductMatchBody, "Coba kata kunci lain atau ubah filter.") \
    X(catalogueNoMenuMatch, "Menu tidak ditemukan") \
    X(catalogueNoMenuMatchBody, "Coba kata kunci lain atau pilih kategori lain.") \
    X(catalogueInactive, "Nonaktif") \
    X(catalogueOther, "Lainnya") \
    X(catalogueMarkAvailable, "Tandai tersedia") \
    X(catalogueMarkSoldOut, "Tandai habis") \
    X(catalogueStockColumn, "Stok") \
    X(catalogueStockSection, "Stok") \
    X(cataloguePickMenuTitle, "Pilih menu") \
    X(cataloguePickMenuBody, "Ketuk menu untuk mengubah harga, kategori, atau status habis.") \
    X(cataloguePickProductTitle, "Pilih produk") \
    X(cataloguePickProductBody, "Ketuk produk untuk mengubah stok, harga, atau melihat riwayatnya.") \
    X(catalogueClose, "Tutup") \
    X(catalogueBack, "Kembali") \
    X(catalogueCategoriesTitle, "Kelola kategori") \
    X(catalogueAddCategory, "Tambah kategori") \
    X(catalogueEditCategory, "Ubah kategori") \
    X(catalogueCategoryActions, "Aksi kategori") \
    X(catalogueEdit, "Ubah") \
    X(catalogueArchiveCategory, "Arsipkan kategori") \
    X(catalogueArchived, "Diarsipkan") \
    X(catalogueRestore, "Aktifkan lagi") \
    X(catalogueArchiveCategoryBody, "Menu di kategori ini tetap ada dan pindah ke Lainnya.") \
    X(catalogueCancel, "Batal") \
    X(catalogueCategoryName, "Nama kategori") \
    X(catalogueCategoryNameRequired, "Nama kategori wajib diisi.") \
    X(catalogueSave, "Simpan") \
    X(catalogueWorking, "Memproses…") \
    X(catalogueNoCategoriesTitle, "Belum ada kategori") \
    X(catalogueNoCategoriesBody, "Buat kategori agar menu lebih mudah dicari.") \
    X(catalogueNewProduct, "Produk baru") \
    X(catalogueNewMenu, "Menu baru") \
    X(catalogueStepProduct, "Produk") \
    X(catalogueStepDetailsTracked, "Kategori, stok & detail") \
    X(catalogueStepDetails, "Kategori & detail") \
    X(catalogueStepReview, "Tinjau") \
    X(catalogueNext, "Lanjut") \
    X(catalogueSaveProduct, "Simpan produk") \
    X(catalogueSaveMenu, "Simpan menu") \
    X(catalogueName, "Nama produk") \
    X(cataloguePrice, "Harga jual") \
    X(cataloguePricePerItem, "Harga jual per item") \
    X(catalogueCost, "Harga modal") \
    X(catalogueCostOptional, "Opsional. Kosongkan bila modal tidak dilacak.") \
    X(catalogueCostZero, "Modal 0 berarti laba 100%.") \
    X(catalogueCostPerItem, "Harga beli per item") \
    X(catalogueCostUnreadable, "Harga modal tidak terbaca. Isi angka, atau kosongkan.") \
    X(catalogueOpeningStock, "Stok awal") \
    X(catalogueOpeningStockHelp, "Stok yang ada saat ini. Boleh dikosongkan.") \
    X(catalogueMoreDetails, "Detail tambahan") \
    X(catalogueActive, "Aktif") \
    X(catalogueActiveHelp, "Nonaktif menyembunyikan produk dari kasir.") \
    X(catalogueReviewHint, "Periksa detail ini sebelum menyimpan.") \
    X(catalogueCategory, "Kategori") \
    X(catalogueNoCategory, "Tanpa kategori") \
    X(catalogueNotFilled, "Belum diisi") \
    X(catalogueStockLabel, "Stok") \
    X(catalogueStockNotCounted, "Stok tidak dihitung") \
    X(catalogueBarcode, "Barcode") \
    X(catalogueStatus, "Status") \
    X(catalogueDiscardTitle, "Buang produk baru?") \
    X(catalogueDiscardBody, "Isian yang belum disimpan akan hilang.") \
    X(catalogueDiscard, "Buang") \
    X(catalogueBarcodeHint, "Opsional") \
    X(catalogueBarcodeHelp, "Dipakai saat scan di kasir.") \
    X(catalogueTrackStock, "Hitung stok") \
    X(catalogueTrackStockHelp, "Stok dikurangi setiap penjualan.") \
    X(catalogueAdjustTitle, "Atur stok") \
    X(catalogueCurrentStock, "Stok saat ini") \
    X(catalogueModeAdd, "Tambah") \
    X(catalogueModeRemove, "Kurangi") \
    X(catalogueModeSet, "Set ke") \
    X(catalogueAmount, "Jumlah") \
    X(catalogueReason, "Alasan") \
    X(catalogueNote, "Catatan (opsional)") \
    X(catalogueNoteHint, "Mis. alasan atau nama pemasok") \
    X(catalogueApply, "Terapkan") \
    X(catalogueReasonAdjustment, "Koreksi") \
    X(catalogueReasonReturn, "Retur") \
    X(catalogueReasonDamaged, "Rusak") \
    X(catalogueReasonExpired, "Kadaluarsa") \
    X(catalogueReasonOpening, "Stok awal") \
    X(catalogueReasonSale, "Penjualan") \
    X(catalogueReasonVoid, "Pembatalan") \
    X(catalogueReasonIncoming, "Barang datang") \
    X(catalogueReasonOpname, "Stok opname") \
    X(catalogueHistoryStock, "Stok") \
    X(catalogueHistoryPrice, "Harga") \
    X(catalogueHistoryStockTitle, "Riwayat stok") \
    X(catalogueHistoryPriceTitle, "Riwayat harga") \
    X(catalogueNoStockHistory, "Belum ada riwayat stok.") \
    X(catalogueNoPriceHistory, "Belum ada perubahan harga.") \
    X(catalogueViewAll, "Lihat semua") \
    X(catalogueActiveTooltip, "Aktif") \
    X(catalogueInactiveTooltip, "Nonaktif") \
    X(catalogueSellingPrice, "Harga jual") \
    X(catalogueProfitPerItem, "Laba per item") \
    X(catalogueLastOpname, "Opname terakhir") \
    X(catalogueNeverOpname, "Belum pernah opname") \
    X(catalogueMenuStatus, "Status menu") \
    X(catalogueHitungStok, "Hitung stok") \
    X(catalogueDeactivateTitle, "Nonaktifkan produk?") \
    X(catalogueDeactivateBody, "Produk disembunyikan dari kasir: tidak bisa dijual atau dipindai. Stok, harga, dan riwayatnya tetap tersimpan, dan bisa diaktifkan lagi kapan saja.") \
    X(catalogueDeactivate, "Nonaktifkan") \
    X(catalogueSales, "Penjualan") \
    X(catalogueNoSales, "Belum ada penjualan") \
    X(catalogueNoPhoto, "Belum ada foto") \
    X(catalogueChangePhoto, "Ubah foto") \
    X(catalogueAddPhoto, "Tambah foto") \
    X(catalogueRemovePhoto, "Hapus foto") \
    X(catalogueEditProduct, "Ubah produk") \
    X(catalogueEditMenu, "Ubah menu") \
    X(catalogueCategorySheet, "Kategori") \
    /* Summary */ \
    X(summaryTitle, "Ringkasan") \
    X(summaryPeriodLabel, "Periode penjualan") \
    X(summaryPickMonth, "Pilih bulan") \
    X(summaryMonthSheetSubtitle, "Data penjualan sebulan penuh.") \
    X(summaryPreviousYear, "Tahun sebelumnya") \
    X(summaryNextYear, "Tahun berikutnya") \
    X(summaryRetry, "Coba lagi") \
    X(summaryStockTitle, "Aktivitas stok terakhir") \
    X(summaryStockSubtitle, "Tidak mengikuti periode penjualan: selalu menampilkan data terbaru.") \
    X(summaryFootnote, "Dihitung dari transaksi yang tersimpan di perangkat ini.") \
    X(summaryPreviousPeriod, "Periode sebelumnya") \
    X(summaryChartHourly, "Transaksi per jam") \
    X(summaryChartDaily, "Transaksi per hari") \
    X(summaryCompare, "Bandingkan") \
    X(summaryChartEmpty, "Grafik muncul setelah ada transaksi masuk.") \
    X(summaryRevenue, "Pendapatan") \
    X(summaryTransactions, "Transaksi") \
    X(summaryTax, "Pajak") \
    X(summaryGrossProfit, "Laba kotor") \
    X(summaryMargin, "Margin") \
    X(summaryAllCosted, "Semua barang punya modal") \
    X(summaryNeedCost, "Isi modal produk untuk melihat laba.") \
    X(summaryNoSales, "Belum ada penjualan pada periode ini.") \
    X(summaryNoFigure, "—") \
    X(summaryPayments, "Rincian metode") \
    X(summaryCash, "Tunai") \
    X(summaryNonCash, "Non-tunai") \
    X(summaryTotal, "Total") \
    X(summaryOrders, "Pesanan") \
    X(summaryAverageOrder, "Rata-rata pesanan") \
    X(summaryDineIn, "Makan di sini") \
    X(summaryTakeaway, "Bungkus") \
    X(summaryCategories, "Pendapatan per kategori") \
    X(summaryNoItems, "Belum ada barang terjual pada periode ini.") \
    X(summarySeeAll, "Lihat semua") \
    X(summaryOtherCategory, "Lainnya") \
    X(summaryLeakage, "Diskon & pembatalan") \
    X(summaryDiscountGiven, "Diskon diberikan") \
    X(summaryVoidValue, "Nilai pembatalan") \
    X(summaryStaff, "Penjualan per kasir") \
    X(summaryNoStaffSales, "Belum ada penjualan per kasir pada periode ini.") \
    X(summaryTopProducts, "Produk terlaris") \
    X(summaryDeliveries, "Penerimaan terakhir") \
    X(summaryNoDeliveries, "Belum ada penerimaan tersimpan.") \
    X(summaryOpnames, "Opname terakhir") \
    X(summaryNoOpnames, "Belum ada opname tersimpan.") \
    X(summaryStockDifference, "Selisih stok") \
    /* History */ \
    X(historyPickSaleTitle, "Pilih transaksi") \
    X(historyPickSaleBody, "Rincian, struk, dan pembatalan muncul di sini.") \
    X(historyRetry, "Coba lagi") \
    X(historyNoMatchTitle, "Tidak ada transaksi yang cocok") \
    X(historyNoMatchBody, "Ubah kata kunci atau filter.") \
    X(historyClearFilters, "Hapus filter") \
    X(historyEmptyTitle, "Belum ada transaksi") \
    X(historyEmptyBody, "Transaksi yang selesai akan muncul di sini.") \
    X(historyStartSale, "Mulai transaksi") \
    X(historyLoadMore, "Muat transaksi lebih lama") \
    X(historyVoided, "Dibatalkan") \
    X(historySearchHint, "Cari id, petugas, total, atau 14:30") \
    X(historyClearSearch, "Kosongkan") \
    X(historyShowVoided, "Tampilkan dibatalkan") \
    X(historyHideVoided, "Sembunyikan dibatalkan") \
    X(historyAllDays, "Semua hari") \
    X(historyVoidedHidden, "Transaksi dibatalkan disembunyikan") \
    X(historyPickDay, "Pilih hari") \
    X(historyPickDate, "Pilih tanggal") \
    X(historyDetailTitle, "Detail transaksi") \
    X(historyQueueNumber, "Nomor antrian") \
    X(historyItems, "Item") \
    X(historyPaid, "Dibayar") \
    X(historyReceipt, "Struk") \
    X(historyVoidSale, "Batalkan transaksi") \
    X(historyVoidQuestion, "Batalkan transaksi ini? Stok akan dikembalikan.") \
    X(historyVoidReason, "Alasan pembatalan") \
    X(historyAlreadyVoided, "Transaksi ini sudah dibatalkan.") \
    X(receiptBack, "Kembali") \
    X(receiptPrint, "Cetak struk") \
    X(receiptPrinting, "Mencetak…") \
    X(receiptSetupPrinter, "Atur printer") \
    X(receiptNoPrinter, "Belum ada printer. Atur printer dulu.") \
    /* Settings */ \
    X(setTitle, "Pengaturan") \
    X(setAppearance, "Tampilan") \
    X(setBrandColor, "Warna merek") \
    X(setAccessCard, "Akses & kasir") \
    X(setStaff, "Karyawan") \
    X(setTills, "Kasir toko") \
    X(setOwnerPinSet, "Atur PIN pemilik") \
    X(setOwnerPinSetBody, "Buat PIN pemilik agar aksi sensitif tetap terkunci.") \
    X(setOwnerPinChange, "Ganti PIN pemilik") \
    X(setOwnerPinChangeBody, "Masukkan PIN lama, lalu PIN baru dua kali. PIN lama langsung tidak berlaku.") \
    X(setCashierAccess, "Izin kasir") \
    X(setTax, "Pajak") \
    X(setTaxOff, "Nonaktif") \
    X(setTaxIncluded, "Termasuk harga") \
    X(setTaxAdded, "Ditambahkan saat bayar") \
    X(setProductsCard, "Produk & stok") \
    X(setLowStock, "Ambang stok menipis") \
    X(setImport, "Impor produk") \
    X(setImportBody, "Dari POS lain lewat file CSV") \
    X(setPrinterCard, "Printer & struk") \
    X(setNoPrinter, "Belum memilih printer") \
    X(setPrinterHint, "Pilih printer yang terpasang di perangkat.") \
    X(setReceipt, "Struk") \
    X(setPaper80, "80 mm untuk printer kasir.") \
    X(setPaper58, "58 mm untuk printer kecil.") \
    X(setDangerCard, "Zona berbahaya") \
    X(setReset, "Hapus semua data") \
    X(setResetBody, "Keluar dari akun dan hapus semua data di perangkat ini: toko, produk, stok, transaksi, petugas, pengaturan, dan foto. Tidak bisa dipulihkan.") \
    X(setResetField, "Ketik HAPUS untuk melanjutkan") \
    X(setResetConfirm, "Hapus") \
    X(setResetDone, "Data di perangkat sudah dihapus.") \
    X(setResetNotOwner, "Masuk dengan akun pemilik toko ini.") \
    X(setAccount, "Akun") \
    X(setEmail, "Email") \
    X(setPhone, "Nomor WhatsApp") \
    X(setPhoneVerified, "Terverifikasi") \
    X(setPhoneUnverified, "Belum diverifikasi") \
    X(setPhoneDone, "Nomor WhatsApp sudah terverifikasi.") \
    X(setShopHeading, "Toko Anda") \
    X(setShopIncomplete, "Lengkapi alamat dan telepon toko.") \
    X(setCurrency, "Mata uang") \
    X(setShopEdit, "Ubah info toko") \
    X(setShopPane, "Toko") \
    X(setShopIntro, "Atur logo, nama, alamat, dan telepon toko yang tampil di kasir dan struk.") \
    X(setShopName, "Toko") \
    X(setShopAddress, "Alamat") \
    X(setShopPhone, "Telepon") \
    X(setShopLogo, "Logo toko") \
    X(setShopLogoHint, "Tampil sebagai avatar toko dan dipakai di struk, kecuali logo struk diatur sendiri.") \
    X(setLogoChange, "Ganti logo") \
    X(setLogoAdd, "Tambah logo") \
    X(setLogoRemove, "Hapus logo") \
    X(setQris, "QRIS toko") \
    X(setQrisHint, "Scan QRIS statis dari bank, atau tempel teksnya.") \
    X(setQrisScan, "Scan QRIS") \
    X(setQrisClear, "Hapus QRIS") \
    X(setSave, "Simpan") \
    X(setShopNameRequired, "Nama toko wajib diisi.") \
    X(setQrisInvalid, "Kode QRIS tidak valid.") \
    X(setPhotoFailed, "Foto tidak bisa dibuka. Coba lagi.") \
    X(setPickImage, "Pilih gambar") \
    X(setImageFiles, "Gambar") \
    X(setPick, "Pilih") \
    X(setColorPresets, "Warna merek") \
    X(setColorCustom, "Warna khusus") \
    X(setColorCode, "Kode warna") \
    X(setColorInvalid, "Pakai kode warna #RRGGBB.") \
    X(setColorGreen, "Hijau Varnoq") \
    X(setColorBlue, "Biru") \
    X(setColorIndigo, "Indigo") \
    X(setColorPurple, "Ungu") \
    X(setColorPink, "Merah muda") \
    X(setColorRed, "Merah") \
    X(setColorOrange, "Jingga") \
    X(setColorAmber, "Amber") \
    X(setColorTeal, "Teal") \
    X(setColorBlack, "Hitam") \
    X(setTaxIntro, "Pajak yang ditagih di setiap transaksi.") \
    X(setTaxOn, "Pajak aktif") \
    X(setTaxOffBody, "Pelanggan membayar harga label tanpa pajak.") \
    X(setTaxRate, "Tarif pajak") \
    X(setTaxRateEmpty, "Isi tarif untuk mengaktifkan pajak.") \
    X(setTaxRateInvalid, "Tarif harus antara 0 dan 100.") \
    X(setTaxInclusiveTitle, "Sudah termasuk harga") \
    X(setTaxInclusiveBody, "Harga label sudah berisi pajak.") \
    X(setTaxAddedTitle, "Ditambahkan saat bayar") \
    X(setTaxAddedBody, "Pajak dihitung di atas harga label.") \
    X(setReceiptLogo, "Logo struk") \
    X(setLogoTips, "Tips logo") \
    X(setReceiptOwnLogo, "Struk memakai logo khusus. Logo toko tetap dipakai sebagai avatar.") \
    X(setReceiptShopLogo, "Struk memakai logo toko. Unggah logo khusus bila logo toko kurang jelas saat dicetak.") \
    X(setReceiptNoLogo, "Tercetak abu-abu di atas nama toko. Tanpa logo, struk mulai dari nama.") \
    X(setReceiptLogoChange, "Ganti logo struk") \
    X(setReceiptUseShopLogo, "Pakai logo toko") \
    X(setReceiptUseOwnLogo, "Pakai logo khusus") \
    X(setFooter, "Catatan struk") \
    X(setFooterHint, "Baris tambahan di bawah struk, mis. ucapan terima kasih.") \
    X(setPaperWidth, "Lebar kertas") \
    X(setPrinter, "Printer") \
    X(setPrinterReady, "Printer siap menerima struk.") \
    X(setAutoPrint, "Cetak otomatis") \
    X(setAutoPrintBody, "Struk tercetak sendiri begitu transaksi selesai.") \
    X(setTestPrint, "Coba cetak") \
    X(setSampleEmptyTitle, "Belum ada transaksi") \
    X(setSampleEmptyBody, "Transaksi yang selesai akan muncul di sini.") \
    X(setSampleItem1, "Kopi Sachet") \
    X(setSampleItem2, "Air Mineral") \
    X(setSampleItem3, "Biskuit Cokelat") \
    X(setSampleStaff, "Andi") \
    X(tipsTitle, "Logo yang tajam di struk") \
    X(tipsIntro, "Printer thermal hanya mencetak hitam atau kosong. Logo berwarna penuh atau detail halus bisa berubah jadi blok gelap.") \
    X(tips1Title, "Latar putih atau transparan") \
    X(tips1Body, "Latar penuh akan tercetak sebagai blok hitam. Area transparan otomatis menjadi warna kertas.") \
    X(tips2Title, "Bentuk tebal, tanpa detail kecil") \
    X(tips2Body, "Garis tipis, gradasi, bayangan, dan teks kecil akan hilang. Pakai bentuk solid dan kontras tinggi.") \
    X(tips3Title, "Jangan andalkan warna") \
    X(tips3Body, "Semua warna jadi hitam. Pastikan bentuknya tetap terbaca dalam hitam-putih.") \
    X(tips4Title, "Sisakan ruang di dalam gambar") \
    X(tips4Body, "Logo memenuhi lebar kertas. Beri margin di dalam gambar supaya tidak terasa sesak.") \
    X(tips5Title, "Bentuk melebar lebih pas") \
    X(tips5Body, "Kertas struk sempit. Logo horizontal lebih mudah dibaca daripada logo vertikal.") \
    X(tipsGood, "Cocok") \
    X(tipsGoodCaption, "Bentuk solid di atas putih") \
    X(tipsBad, "Hindari") \
    X(tipsBadCaption, "Latar penuh jadi blok hitam") \
    X(tipsPromptTitle, "Buat versi struk dengan AI") \
    X(tipsPromptIntro, "Tempel prompt ini ke editor gambar AI, lampirkan logo asli, lalu unggah hasilnya.") \
    X(tipsPrompt, "Edit the attached logo into a one-color mark for a narrow thermal receipt printer.\nKeep the same core shape and make it recognizable, but remove the background, gradients, shadows, photos, and tiny details.\nUse solid black ink on a pure white or transparent background.\nDo not add a frame, background box, or new text.\nCenter the mark, keep generous empty margins, and favor a wide horizontal silhouette with bold, high-contrast shapes.\nReturn a high-resolution PNG.") \
    X(tipsCopy, "Salin prompt") \
    X(tipsCopied, "Prompt tersalin") \
    X(tipsClosing, "Setelah mengunggah, coba cetak untuk memastikan hasilnya.") \
    X(tipsDone, "Mengerti") \
    X(lowStockBody, "Produk ditandai menipis saat stoknya mencapai angka ini atau kurang. Isi 0 untuk mematikan penanda.") \
    X(lowStockInvalid, "Isi angka 0 sampai 999.") \
    X(staffAdd, "Tambah karyawan") \
    X(staffEdit, "Ubah karyawan") \
    X(staffActive, "Aktif") \
    X(staffInactive, "Nonaktif") \
    X(staffEmpty, "Belum ada karyawan") \
    X(staffName, "Nama karyawan") \
    X(staffPin, "PIN kasir") \
    X(staffPinNew, "4 angka, dipakai saat berganti kasir.") \
    X(staffPinKeep, "Biarkan kosong untuk memakai PIN lama.") \
    X(staffBack, "Kembali") \
    X(accessNote, "Pemilik selalu bisa semua. Kasir hanya mendapat izin yang dinyalakan di sini, di perangkat ini.") \
    X(accessDiscount, "Diskon saat checkout") \
    X(accessDiscountBody, "Kasir bisa memberi diskon pada transaksi.") \
    X(accessVoid, "Batalkan transaksi") \
    X(accessVoidBody, "Kasir bisa membatalkan transaksi yang sudah tersimpan.") \
    X(accessStock, "Sesuaikan stok") \
    X(accessStockBody, "Ubah stok, terima barang, dan hitung opname.") \
    X(accessCatalog, "Ubah katalog & harga") \
    X(accessCatalogBody, "Tambah, ubah, atau nonaktifkan produk dan kategori.") \
    X(accessProfit, "Lihat modal & laba") \
    X(accessProfitBody, "Tampilkan modal dan laba di produk serta ringkasan.") \
    X(accessSummary, "Akses Ringkasan") \
    X(accessSummaryBody, "Kasir boleh membuka Ringkasan tanpa PIN pemilik.") \
    X(accessSettings, "Akses Pengaturan") \
    X(accessSettingsBody, "Kasir boleh membuka Pengaturan tanpa PIN pemilik.") \

// The blank line before this define ends the previous list, whose last row still has a backslash;
// without it this define would become part of that list. A row with checkoutItems, Int and count
// yields checkoutItems(qint64 count), and checkoutItems(3) gives "3 item". The wording is the same
// for one and for many, so no plural forms exist. Units and signs such as "%" belong to the
// template and must not be passed again. Money, times and rates are Text because the caller
// formats them first: checkoutPayConfirm("Rp15.000") gives "Bayar Rp15.000", while an Int would
// show bare digits.
#define VARNOQ_VALUE_TEXTS_1(X1) \
    X1(updateReady, Text, version, "Versi {version} siap dipasang.") \
    X1(tillsActiveCount, Int, count, "{count} kasir aktif") \
    X1(receiptTaxIncluded, Text, rate, "PPN {rate}% (termasuk)") \
    X1(receiptTaxAdded, Text, rate, "PPN {rate}%") \
    X1(receiptSaleNo, Text, code, "No. {code}") \
    X1(importParseFailed, Int, line, "File tidak bisa dibaca di baris {line}.") \
    X1(importTooManyRows, Int, rows, "{rows} baris. Maksimal 2.000 produk.") \
    X1(importTooManyColumns, Int, line, "Baris {line} punya lebih dari 200 kolom. Maksimal 200 kolom.") \
    X1(checkoutBarcodeMissing, Any, code, "Barcode \"{code}\" tidak ditemukan.") \
    X1(catalogProfitHint, Int, percent, "{percent}% dari harga jual") \
    X1(importUndoKept, Int, count, "{count} produk tetap karena sudah dipakai atau tersinkron.") \
    X1(importUndoDone, Int, count, "{count} produk dihapus.") \
    X1(importReportSkippedManual, Int, count, "{count} dilewati saat review") \
    X1(importReportSkippedInvalid, Int, count, "{count} bermasalah di file") \
    X1(importReportSkippedExisting, Int, count, "{count} sudah ada di katalog") \
    X1(importReportBarcodeTaken, Text, rows, "Barcode sudah dipakai produk lain: baris {rows}") \
    X1(importReportNotImported, Int, count, "{count} baris tidak diimpor") \
    X1(importReportStock, Int, count, "{count} entri stok awal ditambahkan") \
    X1(importReportCategories, Int, count, "{count} kategori baru") \
    X1(importReportUpdated, Int, count, "{count} produk diperbarui") \
    X1(importReportCreated, Int, count, "{count} produk baru") \
    X1(importReviewRows, Int, count, "{count} baris") \
    X1(checkoutPayConfirm, Text, amount, "Bayar {amount}") \
    X1(checkoutItems, Int, count, "{count} item") \
    X1(historyDayVoids, Any, count, "{count} dibatalkan") \
    X1(historyDayCount, Any, count, "{count} transaksi") \
    X1(settingsLowStockValue, Int, threshold, "≤ {threshold}") \
    X1(syncPendingBody, Int, count, "{count} perubahan menunggu dikirim.") \
    X1(syncPending, Int, count, "{count} menunggu") \
    X1(syncLastDays, Int, days, "{days} hari yang lalu") \
    X1(syncLastHours, Int, hours, "{hours} jam yang lalu") \
    X1(syncLastMinutes, Int, minutes, "{minutes} menit yang lalu") \
    X1(authResendIn, Int, seconds, "Kirim ulang ({seconds} dtk)") \
    X1(authDevCode, Text, code, "Kode demo: {code}") \
    X1(authResetSent, Text, email, "Kode dikirim ke {email}. Masukkan kodenya di bawah.") \
    X1(taxExampleAdded, Text, tax, "pajak {tax}") \
    X1(taxExampleIncluded, Text, tax, "termasuk pajak {tax}") \
    X1(importRowTitle, Int, row, "Baris {row}") \
    X1(checkoutHeldCount, Int, count, "{count} transaksi") \
    X1(authEmailCodeSent, Text, email, "Kode dikirim ke {email}. Buka email lalu masukkan kodenya.") \
    X1(catalogCount, Int, count, "{count} produk") \
    X1(fnbMenuCount, Int, count, "{count} menu") \
    X1(fnbSalesTotal, Int, count, "{count} terjual") \
    X1(importReviewCommit, Int, count, "Impor {count} produk") \
    X1(importMappingIgnored, Int, count, "{count} diabaikan") \
    X1(importMappingColumns, Int, count, "{count} kolom dikenali") \
    X1(importReviewFromTotal, Int, count, "dari {count} baris") \
    X1(checkoutHeld, Int, count, "{count} ditahan") \
    X1(checkoutHeldAt, Text, time, "Ditahan {time}") \
    X1(summaryItemsSold, Int, count, "{count} barang terjual") \
    X1(summaryTopProfitOnly, Text, profit, "Laba {profit}") \
    X1(summaryTopLimitHint, Int, count, "Menampilkan {count} produk teratas.") \
    X1(checkoutQrisAmount, Text, amount, "Nominal {amount}") \
    X1(checkoutInCart, Int, count, "{count} di keranjang") \
    X1(checkoutStockLeft, Int, count, "Sisa {count}") \
    X1(incomingPriceCost, Text, price, "Modal {price}") \
    X1(incomingPriceSell, Text, price, "Jual {price}") \
    X1(incomingNoMatchAdd, Text, query, "Tambah produk \"{query}\"") \
    X1(scannerCountSelected, Int, count, "{count} produk dipilih") \
    X1(sessionSince, Text, time, "Sejak {time}") \
    X1(sessionPeople, Int, count, "{count} orang") \
    X1(authWhatsappSendTo, Text, phone, "Kirim ke {phone}") \
    X1(tillsLastSeen, Text, when, "Terakhir aktif {when}") \
    X1(updateInstallBody, Text, version, "Aplikasi akan ditutup sebentar untuk memasang versi {version}. Pastikan tidak ada transaksi berjalan.") \
    X1(summaryLeakageVoidCount, Int, count, "{count} transaksi dibatalkan") \
    X1(summaryLeakageDiscountCount, Int, count, "di {count} transaksi") \
    X1(summaryProfitUntracked, Int, count, "{count} barang tanpa modal tidak dihitung") \
    X1(summaryCompareLower, Int, percent, "{percent}% lebih rendah dari periode sebelumnya") \
    X1(summaryCompareHigher, Int, percent, "{percent}% lebih tinggi dari periode sebelumnya") \
    X1(summaryStaffTickets, Int, count, "{count} transaksi") \
    /* App shell */ \
    X1(syncRejected, Int, count, "{count} perubahan dari server belum bisa disimpan.") \
    /* Catalogue */ \
    X1(catalogueRestockCount, Int, count, "{count} perlu restock") \
    /* Settings */ \
    X1(settingsStaffCount, Int, count, "{count} karyawan") \

// The order of the two kinds and names in a row is the order of the function's parameters:
// incomingSaved(2, 10) gives "Barang datang tersimpan: 2 produk, 10 unit". Many rows take two Int
// values, and there the compiler accepts swapped arguments, so check the order in the row when
// calling. Changing that order changes the meaning of existing calls without an error, whereas
// moving the placeholders inside the template is harmless. catalogMargin takes its percentage as
// Int, so whole numbers only; summaryTopProfit takes the margin as Text, which lets the caller
// choose the number format. Both add the percent sign themselves.
#define VARNOQ_VALUE_TEXTS_2(X2) \
    X2(incomingBatchSummary, Int, products, Int, units, "{products} produk · {units} unit") \
    X2(opnameSessionSummary, Int, counted, Int, changed, "{counted} produk · {changed} berubah") \
    X2(opnameSaved, Int, counted, Int, changed, "Opname tersimpan: {counted} dihitung, {changed} berubah") \
    X2(updateDownloading, Text, version, Int, percent, "Mengunduh versi {version}… {percent}%") \
    X2(checkoutOversellBody, Text, name, Int, left, "{name} tinggal {left}. Stok akan tercatat minus.") \
    X2(incomingSaved, Int, products, Int, units, "Barang datang tersimpan: {products} produk, {units} unit") \
    X2(incomingSummary, Int, products, Int, units, "{products} produk · +{units} unit") \
    X2(opnameSummary, Int, counted, Int, changed, "{counted} dihitung · {changed} berubah") \
    X2(catalogMargin, Text, profit, Int, percent, "Laba {profit} ({percent}%)") \
    X2(catalogStepOf, Text, step, Text, total, "Langkah {step} dari {total}") \
    X2(cashierAccessSummary, Int, granted, Int, total, "{granted} dari {total} izin aktif") \
    X2(taxExample, Text, base, Text, total, "{base} → {total}") \
    X2(opnameStockResult, Int, before, Int, after, "Stok {before} → {after}") \
    X2(checkoutTaxAdded, Text, rate, Text, amount, "PPN {rate}% · +{amount}") \
    X2(checkoutTaxIncluded, Text, rate, Text, amount, "Termasuk PPN {rate}% · {amount}") \
    X2(onboardingStepProgress, Int, step, Int, total, "Langkah {step} dari {total}") \
    X2(scannerSessionCount, Int, products, Int, items, "{products} produk · {items} item") \
    X2(summaryTopProfit, Text, profit, Text, margin, "Laba {profit} · margin {margin}%") \

